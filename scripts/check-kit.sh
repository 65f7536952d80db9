# Sourced by every check written in bash (through wizard-lib.sh, or alone by the static checks,
# which need nothing of Wine): one line per check, "ok   NAME" or "FAIL NAME: WHY", and a last
# line "N passed, N failed".
#
#   pass NAME / fail NAME [WHY]   a check decided by the caller
#   check_eq NAME ACTUAL EXPECTED a check of one value
#   check NAME COMMAND...         a check that COMMAND succeeds, run in this shell (it may reap
#                                 a job or set variables); a COMMAND that fails may say why in
#                                 `why`
#   equals ACTUAL EXPECTED        a COMMAND for check: true when equal, else both go into `why`
#   summary                       the last line; true when nothing failed

passed=0
failed=0
pass() {
    passed=$((passed + 1))
    echo "ok   $1"
}
fail() {
    failed=$((failed + 1))
    echo "FAIL $1${2:+: $2}"
}
check_eq() {
    check "$1" equals "$2" "$3"
}
why=""
check() {
    local name="$1"
    shift
    why=""
    if "$@"; then pass "$name"; else fail "$name" "$why"; fi
}
equals() {
    [ "$1" == "$2" ] || { why="got '$1', expected '$2'"; return 1; }
}
summary() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
