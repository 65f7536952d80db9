#!/usr/bin/env bash
# What a Windows program writes to standard error through wine-run.sh (tesmira_own_stderr)
# reaches a caller that reads it to its end, as ctest does: all of it when the program ends,
# and what it wrote so far when ctest kills it at its TIMEOUT. Neither waits for the resident
# programs a Wine session leaves running, which keep the program's standard error.
# Usage: own_stderr_test.sh   (no Wine is started: a shell script stands in for the program)
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export TESMIRA_I386_SUPPORT=native  # only the function is used: nothing asks Wine
source "$repo/scripts/wine-env.sh"
source "$repo/scripts/check-kit.sh"

work="$(mktemp -d)"
stop_residents() {
    local pid
    for pid in "$work"/*.resident; do
        [ -f "$pid" ] || continue
        pkill -P "$(cat "$pid")"
        kill "$(cat "$pid")" 2>/dev/null
    done
}
trap 'stop_residents; rm -rf "$work"' EXIT

# The stand-in: leaves a resident process behind as a Wine session's first program does (its
# parent gone at once, its standard error kept), which notes its own end after 40 s: far later
# than any case here takes, and within this test's TIMEOUT. Then it writes a line to each
# output and a last one with no line break, and ends with status 7, or hangs.
cat >"$work/program.sh" <<'PROGRAM'
( bash -c 'echo $$ >"$1.resident"; sleep 40; echo >"$1.ended"' _ "$1" </dev/null >/dev/null & )
echo "out: started"
echo "FAILED: the reason" >&2
printf 'no line break' >&2
[ "$2" = hang ] && sleep 40
exit 7
PROGRAM

alive() { [ ! -e "$1.ended" ]; }

# Ends by itself: everything it wrote, its status, and no wait for the resident.
errors="$( { tesmira_own_stderr bash "$work/program.sh" "$work/ends" ends >"$work/ends.out"
             echo $? >"$work/ends.status"; } 2>&1 )"
check_eq "standard error, all of it" "$errors" $'FAILED: the reason\nno line break'
check_eq "standard output" "$(cat "$work/ends.out")" "out: started"
check_eq "the program's status" "$(cat "$work/ends.status")" 7
check "the caller did not wait for the resident program" alive "$work/ends"

# Killed at ctest's TIMEOUT: what it wrote so far is in ctest's report of the test.
mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.25)
project(own_stderr NONE)
enable_testing()
add_test(NAME hangs COMMAND bash -c "source '$repo/scripts/wine-env.sh' &&
    tesmira_own_stderr bash '$work/program.sh' '$work/hangs' hang")
set_tests_properties(hangs PROPERTIES TIMEOUT 2)
PROJECT
cmake -S "$work/project" -B "$work/project/build" >/dev/null
report="$(ctest --test-dir "$work/project/build" --output-on-failure 2>&1)"
check "ctest timed the test out" grep -q 'hangs .*Timeout' <<<"$report"
check "ctest shows the standard error line" grep -qx 'FAILED: the reason' <<<"$report"
check "ctest did not wait for the resident program" alive "$work/hangs"
summary || { printf 'ctest said:\n%s\n' "$report"; exit 1; }
