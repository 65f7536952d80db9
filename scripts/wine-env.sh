# Sourced by the Wine scripts: the environment every run under Wine needs, and where 32-bit
# programs run. Source it after the packages are installed (prepare.sh): how 32-bit programs run
# is asked when it is sourced, unless a script that started this one has already asked and
# exported the answer. Scripts that run side by side ask each for itself: a fresh test command
# asks in install-deps.sh and wine-prefix.sh (both under prepare.sh) and in test-all.sh.
#   TESMIRA_WINEPREFIX  the prefix (default: build/wineprefix where 32-bit programs run,
#                       build/wineprefix64 where only the 64-bit twin does)
# Wine here is Debian's: /usr/lib/wine/wine runs 32-bit programs (and starts wine64 for 64-bit
# ones), /usr/lib/wine/wine64 64-bit ones. A kernel that refuses 32-bit code cannot start the
# 32-bit loader by itself; i386-world.sh then runs it under qemu-i386 in a namespace of its own.
tesmira_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
export WINEARCH=win64

# Wine takes the Windows programs' ANSI code page from the locale: 936 from zh_CN.UTF-8, which
# install-deps.sh generates. Only Wine gets it; every other program the scripts start (apt,
# cmake, the compilers, the checks) keeps the locale the user started the command with.
# tesmira_wine COMMAND [ARGS...] runs a Wine program (a loader, wineserver) so.
tesmira_wine() {
    LC_ALL=zh_CN.UTF-8 "$@"
}

# tesmira_own_stderr COMMAND [ARGS...] runs a Wine program with a standard error of its own,
# passed on line by line as it comes and closed when the program ends; the program's status is
# the function's. The first Wine program of a session starts the prefix's wineserver and its
# resident programs (services, explorer, ...), which keep its standard error (not its input or
# output) for as long as the session lasts: while other programs of the prefix run, or a few
# seconds after. A caller that reads our standard error to its end, as ctest does, would wait
# for all of them; so they get a pipe whose reader stops at the program's end, at a mark
# written after it: everything the program wrote comes before the mark. What the program wrote
# before it was killed, at a ctest TIMEOUT say, has already gone out.
tesmira_own_stderr() {
    local dir mark reader fd status
    dir="$(mktemp -d)"
    mkfifo "$dir/stderr"
    mark="tesmira-end-of-stderr-$$-$RANDOM$RANDOM"
    sed -u -n "/$mark\$/{s/$mark\$//;/./p;q;};p" <"$dir/stderr" >&2 &
    reader=$!
    exec {fd}>"$dir/stderr"
    rm -rf "$dir"
    "$@" 2>&"$fd" {fd}>&-
    status=$?
    printf '%s\n' "$mark" >&"$fd"
    exec {fd}>&-
    wait "$reader"
    return "$status"
}

# qemu-i386 if it is one that runs Wine: from version 10 (7.2 ignores MAP_FIXED_NOREPLACE, and
# Wine's start-up fails under it).
tesmira_qemu_i386() {
    local qemu major
    qemu="$(command -v qemu-i386)" || return 1
    major="$("$qemu" --version | sed -n '1s/^qemu-i386 version \([0-9]*\).*/\1/p')"
    [ -n "$major" ] && [ "$major" -ge 10 ] && echo "$qemu"
}

# How 32-bit programs run on this machine: native, emulated (qemu-i386 in the namespace of
# i386-world.sh) or none. The first call outside a command substitution asks (under qemu that
# starts Wine in a namespace) and exports the answer, which every later call and every script
# started from here reads; wine-env.sh makes that call when it is sourced. A caller that
# installs packages asks again by unsetting TESMIRA_I386_SUPPORT first.
tesmira_i386_support() {
    if [ -z "${TESMIRA_I386_SUPPORT:-}" ]; then
        local qemu
        if [ -n "${TESMIRA_I386_WORLD:-}" ]; then
            TESMIRA_I386_SUPPORT=emulated
        elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
            TESMIRA_I386_SUPPORT=native
        elif qemu="$(tesmira_qemu_i386)" &&
            unshare --user --map-root-user --mount --fork \
                "$tesmira_repo/scripts/i386-world.sh" --inside "$qemu" \
                /usr/lib/wine/wine --version >/dev/null 2>&1; then
            TESMIRA_I386_SUPPORT=emulated
        else
            TESMIRA_I386_SUPPORT=none
        fi
        export TESMIRA_I386_SUPPORT
    fi
    echo "$TESMIRA_I386_SUPPORT"
}

# True when 32-bit programs can be started from here: natively, or inside i386-world.sh.
tesmira_can_run_i386() {
    case "$(tesmira_i386_support)" in
        native) return 0 ;;
        emulated) [ -n "${TESMIRA_I386_WORLD:-}" ] ;;
        *) return 1 ;;
    esac
}

# Re-runs the calling script inside i386-world.sh when 32-bit programs run only there:
# tesmira_enter_i386_world "$0" "$@"
tesmira_enter_i386_world() {
    if [ "$(tesmira_i386_support)" = emulated ] && [ -z "${TESMIRA_I386_WORLD:-}" ]; then
        exec "$tesmira_repo/scripts/i386-world.sh" "$@"
    fi
}

tesmira_i386_support >/dev/null
if [ "$TESMIRA_I386_SUPPORT" = none ]; then
    export WINEPREFIX="${TESMIRA_WINEPREFIX:-$tesmira_repo/build/wineprefix64}"
else
    export WINEPREFIX="${TESMIRA_WINEPREFIX:-$tesmira_repo/build/wineprefix}"
fi

# The kind of a Windows program, from its PE headers: "PE32 i386", "PE32+ x86-64", or what
# else it holds.
tesmira_pe_kind() {
    local header magic machine
    header="$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')" || return 1
    [ -n "$header" ] && [ "$(od -An -c -j"$header" -N4 "$1" | tr -d ' ')" = 'PE\0\0' ] ||
        { echo "not a PE file"; return 1; }
    machine="$(od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ')"
    magic="$(od -An -tx2 -j$((header + 24)) -N2 "$1" | tr -d ' ')"
    case "$magic/$machine" in
        010b/014c) echo "PE32 i386" ;;
        020b/8664) echo "PE32+ x86-64" ;;
        *) echo "PE magic $magic, machine $machine"; return 1 ;;
    esac
}

# The loader for PROGRAM (none: for Wine's own tools): wine64 for a 64-bit program or where
# 32-bit programs cannot start; else wine, which also fills the 32-bit half of a new prefix.
tesmira_wine_loader() {
    if [ -n "${1:-}" ] && [ "$(tesmira_pe_kind "$1")" = "PE32+ x86-64" ]; then
        echo /usr/lib/wine/wine64
    elif tesmira_can_run_i386; then
        echo /usr/lib/wine/wine
    else
        export WINELOADER=/usr/lib/wine/wine64
        echo /usr/lib/wine/wine64
    fi
}

# The screen of every Xvfb the scripts start, so that a script run alone sees the screen that
# a whole run of the tests shares.
tesmira_xvfb_screen=1024x768x24

# Starts one Xvfb for a whole run of Windows-side tests and exports its DISPLAY: Wine programs
# of one prefix share one wineserver, and windows of it on different X displays break each
# other. The server stops when the calling shell exits.
tesmira_start_xvfb() {
    local fdfile
    fdfile="$(mktemp)"
    Xvfb -displayfd 5 -screen 0 "$tesmira_xvfb_screen" -nolisten tcp 5>"$fdfile" >/dev/null 2>&1 &
    tesmira_xvfb_pid=$!
    trap 'kill "$tesmira_xvfb_pid" 2>/dev/null' EXIT
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
}

# Without a display the calling script runs again under an Xvfb screen of its own:
# tesmira_ensure_display "$0" "$@"
tesmira_ensure_display() {
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 $tesmira_xvfb_screen" "$@"
    fi
}

# The build tree whose programs run under Wine: the 32-bit product wherever 32-bit programs
# run, natively or emulated; else the 64-bit twin built from the same sources.
tesmira_wine_tree() {
    if [ "$(tesmira_i386_support)" = none ]; then echo build/win64; else echo build/win32; fi
}

# One line on what runs: tesmira_describe_run SETUP_EXE
tesmira_describe_run() {
    local kind how
    kind="$(tesmira_pe_kind "$1")"
    case "$(tesmira_i386_support)" in
        native) how="32-bit programs run natively" ;;
        emulated) how="32-bit programs run under $("$(tesmira_qemu_i386)" --version | head -n 1)" ;;
        *) how="THIS MACHINE CANNOT RUN 32-BIT PROGRAMS (no qemu-i386 10 or user namespaces):" \
           how+=" the 64-bit twin runs instead of the product" ;;
    esac
    echo "runs ${1#"$tesmira_repo"/}: $kind; $how"
}
