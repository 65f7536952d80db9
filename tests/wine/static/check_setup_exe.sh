#!/usr/bin/env bash
# Static checks of a built setup.exe: the machine it is for, and that it needs nothing at run
# time but the system's own DLLs (no libgcc, libstdc++ or winpthread beside it).
# Usage: check_setup_exe.sh OBJDUMP SETUP_EXE EXPECTED_FORMAT
set -uo pipefail
objdump="$1" exe="$2" format="$3"
passed=0 failed=0
check() {  # description, command...
    local what="$1"; shift
    if "$@"; then passed=$((passed + 1)); echo "ok: $what"; else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
headers="$(LC_ALL=C "$objdump" -p "$exe")"
dlls="$(grep 'DLL Name' <<<"$headers" | awk '{print tolower($3)}' | sort -u)"
echo "imports: $(tr '\n' ' ' <<<"$dlls")"
system_dll() {
    case "$1" in
        kernel32.dll|user32.dll|gdi32.dll|gdiplus.dll|shell32.dll|ole32.dll|oleaut32.dll|\
        comctl32.dll|comdlg32.dll|advapi32.dll|shlwapi.dll|msvcrt.dll|imm32.dll|uxtheme.dll|\
        msimg32.dll|ucrtbase.dll|api-ms-win-*) return 0 ;;
    esac
    return 1
}
only_system_dlls() {
    local dll
    for dll in $dlls; do system_dll "$dll" || { echo "  not a system DLL: $dll"; return 1; }; done
}
check "file format is $format" grep -q "file format $format" <<<"$headers"
check "a GUI program" grep -qE 'Subsystem[[:space:]]+00000002' <<<"$headers"
check "imports only system DLLs" only_system_dlls
echo "size: $(stat -c %s "$exe") bytes"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
