#!/usr/bin/env bash
# A script of the Wine bench told its ctest TIMEOUT ends itself before ctest would kill it
# (wizard-lib.sh): a wait inside a command substitution returns at the deadline, the next wait
# of the script fails the test there as out of time, the summary follows and the EXIT trap runs
# to its end, reaping a setup that hangs without a window and ignores TERM. Told no TIMEOUT, a
# wait keeps its own bound and the script goes on.
# Usage: test_time_test.sh   (no Wine is started and no X display is needed: a shell script
# stands in for the test, sleep for setup)
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export TESMIRA_I386_SUPPORT=native  # nothing asks Wine
unset TESMIRA_TEST_TIMEOUT TESMIRA_TEST_DEADLINE
source "$repo/scripts/check-kit.sh"

work="$(mktemp -d)"
trap 'kill -KILL "$(cat "$work/job" 2>/dev/null)" 2>/dev/null; rm -rf "$work"' EXIT

cat >"$work/test.sh" <<'TEST'
set -uo pipefail
source "$1/scripts/wizard-lib.sh"
trap 'stop_setup; echo "cleaned up"' EXIT
bash -c 'trap "" TERM; exec sleep 600' >/dev/null 2>&1 &
setup_job=$!
echo "$setup_job" >"$2/job"
pass "started"
echo "$(poll 60 false || echo "the wait in a command substitution returned")"
await_exit 60
echo "went on past its time"
TEST

has_line() { grep -qx -- "$1" <<<"$output"; }
lacks_line() { ! grep -q -- "$1" <<<"$output"; }

# Told a TIMEOUT of 48 s, its deadline comes 3 s after its start; timeout stands in for
# ctest and kills it at 48 s.
output="$(TESMIRA_TEST_TIMEOUT=48 timeout -s KILL 48 bash "$work/test.sh" "$repo" "$work" 2>&1)"
status=$?
check_eq "it ends by itself with status 1" "$status" 1
check "the command substitution's wait returns" \
    has_line "the wait in a command substitution returned"
check "the next wait fails the test as out of time" \
    has_line "FAIL out of time: waiting for setup to end (45 s before the TIMEOUT of 48 s)"
check "the summary follows" has_line "1 passed, 1 failed"
check "the script goes no further" lacks_line "went on past its time"
check "the EXIT trap runs to its end" has_line "cleaned up"
check "the hung setup is reaped" bash -c '! kill -0 "$1" 2>/dev/null' _ "$(cat "$work/job")"
[ "$failed" = 0 ] || printf 'the test said:\n%s\n' "$output"

# Told no TIMEOUT: the wait gives up after its own second and the script goes on. The two
# watchdogs, 48 s and 20 s, end this test well inside its TIMEOUT of 90.
cat >"$work/untimed.sh" <<'TEST'
set -uo pipefail
source "$1/scripts/wizard-lib.sh"
poll 1 false || echo "the wait gave up"
echo "went on"
TEST
output="$(timeout -s KILL 20 bash "$work/untimed.sh" "$repo" 2>&1)"
check_eq "without a TIMEOUT the wait keeps its own bound" "$output" $'the wait gave up\nwent on'
summary
