#!/usr/bin/env bash
# Static checks of a built setup.exe: the machine it is for, that it needs nothing at run
# time but the system's own DLLs (no libgcc, libstdc++ or winpthread beside it), and that the
# section holding the carried files starts at a page boundary of the file, without which Wine
# reads the whole section into private memory instead of mapping it.
# Usage: check_setup_exe.sh OBJDUMP SETUP_EXE EXPECTED_FORMAT CARRIED_SECTION MANIFEST
set -uo pipefail
objdump="$1" exe="$2" format="$3" carried_section="$4" manifest="$5"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/check-kit.sh"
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
    for dll in $dlls; do system_dll "$dll" || { why="not a system DLL: $dll"; return 1; }; done
}
check "file format is $format" grep -q "file format $format" <<<"$headers"
check "a GUI program" grep -qE 'Subsystem[[:space:]]+00000002' <<<"$headers"
check "imports only system DLLs" only_system_dlls

# The carried files' section: its row of `objdump -h` ("Idx Name Size VMA LMA File-off Algn").
carried_bytes="$(awk '/^\\/ { total += $NF } END { print total + 0 }' "$manifest")"
carried_row="$(LC_ALL=C "$objdump" -h "$exe" | awk -v name="$carried_section" '$2 == name')"
echo "carried files: $carried_bytes bytes in $carried_section: ${carried_row:-no such section}"
holds_carried_files() {
    [ -n "$carried_row" ] && (( 0x$(awk '{ print $3 }' <<<"$carried_row") >= carried_bytes ))
}
page_aligned_in_file() {
    [ -n "$carried_row" ] && (( 0x$(awk '{ print $6 }' <<<"$carried_row") % 4096 == 0 ))
}
check "$carried_section is there and large enough for the carried files" holds_carried_files
check "$carried_section starts at a page boundary of the file" page_aligned_in_file
echo "size: $(stat -c %s "$exe") bytes"
summary
