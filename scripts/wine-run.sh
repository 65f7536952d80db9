#!/usr/bin/env bash
# Runs a Windows program under Wine the way every test and the run command need it: the
# prefix under the build folder (made once by wine-prefix.sh), ANSI code page 936, no Wine
# debug output, an Xvfb display when none is given, a 32-bit program where 32-bit programs run
# (i386-world.sh), and the program's exit code passed through (its low 8 bits: -1 arrives as
# 255). Its standard output and standard error go out as they come, and end when it ends
# (tesmira_own_stderr).
# Usage: wine-run.sh program.exe [args...]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
[ "$(tesmira_pe_kind "$1")" = "PE32 i386" ] && tesmira_enter_i386_world "$0" "$@"
[ -f "$WINEPREFIX/.tesmira-ready" ] || "$here/wine-prefix.sh" || exit 125
tesmira_ensure_display "$0" "$@"
loader="$(tesmira_wine_loader "$1")"

tesmira_own_stderr tesmira_wine "$loader" "$@"
