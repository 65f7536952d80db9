# Sourced by the Wine scripts: the environment every run under Wine needs.
#   TESMIRA_WINEPREFIX  the prefix (default: <repo>/build/wineprefix)
# Wine here is Debian's: /usr/lib/wine/wine runs 32-bit programs, /usr/lib/wine/wine64 64-bit
# ones. A kernel without 32-bit support cannot start the 32-bit loader; wine-loader picks the
# loader that works for the program's machine.
tesmira_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${TESMIRA_WINEPREFIX:-$tesmira_repo/build/wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
export LC_ALL=zh_CN.UTF-8
export WINEARCH=win64

# True when this machine can run 32-bit x86 programs (and so the 32-bit Wine loader).
tesmira_can_run_i386() {
    /usr/lib/wine/wine --version >/dev/null 2>&1
}

# The loader for a program: wine (32 and 64 bit) where it runs, else wine64.
tesmira_wine_loader() {
    if tesmira_can_run_i386; then
        echo /usr/lib/wine/wine
    else
        export WINELOADER=/usr/lib/wine/wine64
        echo /usr/lib/wine/wine64
    fi
}

# Starts one Xvfb for a whole run of Windows-side tests and exports its DISPLAY: Wine programs
# of one prefix share one wineserver, and windows of it on different X displays break each
# other. The server stops when the calling shell exits.
tesmira_start_xvfb() {
    local fdfile
    fdfile="$(mktemp)"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$fdfile" >/dev/null 2>&1 &
    tesmira_xvfb_pid=$!
    trap 'kill "$tesmira_xvfb_pid" 2>/dev/null' EXIT
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
}

# The build tree whose programs run under Wine: the 32-bit product where this machine can
# execute it, else the 64-bit twin built from the same sources.
tesmira_wine_tree() {
    if tesmira_can_run_i386; then echo build/win32; else echo build/win64; fi
}
