#!/usr/bin/env bash
# Makes the Wine prefix once, before tests run in parallel (tests that made it lazily would
# race each other): no Mono/Gecko prompt, no menu entries written into the Linux desktop, and
# the profile's shell folders made real folders inside the prefix (a new prefix links Desktop,
# Documents, ... to $HOME, where tests would drop their shortcuts). Where 32-bit programs run
# only emulated, the prefix is made inside i386-world.sh: made by wine64 alone, its syswow64
# stays empty and no 32-bit program starts in it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
[ -f "$WINEPREFIX/.tesmira-ready" ] && exit 0
tesmira_enter_i386_world "$0" "$@"
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.tesmira-ready" ] && exit 0
loader="$(tesmira_wine_loader)"
tesmira_wine "$loader" wineboot -i >/dev/null 2>&1 || true
tesmira_wine wineserver -w
for profile in "$WINEPREFIX"/drive_c/users/*/; do
    for link in "$profile"*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir -p "$link"
        fi
    done
done
# A new prefix has no association for .txt files, so opening one for reading does nothing;
# on Windows Notepad opens it.
tesmira_wine "$loader" reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
tesmira_wine "$loader" reg add 'HKCR\txtfile\shell\open\command' /ve /d 'notepad.exe "%1"' /f \
    >/dev/null 2>&1
tesmira_wine wineserver -w
touch "$WINEPREFIX/.tesmira-ready"
