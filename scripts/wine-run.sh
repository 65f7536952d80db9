#!/usr/bin/env bash
# Runs a Windows program under Wine the way every test and the run command need it: the
# prefix under the build folder (made once by wine-prefix.sh), ANSI code page 936, no Wine
# debug output, an Xvfb display when none is given, a 32-bit program where 32-bit programs run
# (i386-world.sh), and the program's exit code passed through (its low 8 bits: -1 arrives as
# 255). Its standard output goes out as it comes; its standard error once it has ended.
# Usage: wine-run.sh program.exe [args...]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
[ "$(tesmira_pe_kind "$1")" = "PE32 i386" ] && tesmira_enter_i386_world "$0" "$@"
[ -f "$WINEPREFIX/.tesmira-ready" ] || "$here/wine-prefix.sh" || exit 125
tesmira_ensure_display "$0" "$@"
loader="$(tesmira_wine_loader "$1")"

# The first Wine program of a session starts the prefix's wineserver and its resident programs
# (services, explorer, ...), which keep its standard error open (not its input or output) for as
# long as the session lasts: while other programs of the prefix run, or a few seconds after. A
# caller that reads our standard error to its end, as ctest does, would wait for all of them. So
# the program writes it into a file of its own, already deleted, which we copy out at its end.
errors="$(mktemp)"
exec 3>"$errors" 4<"$errors"
rm -f "$errors"
tesmira_wine "$loader" "$@" 2>&3 3>&- 4<&-
status=$?
cat <&4 >&2
exit $status
