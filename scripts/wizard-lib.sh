# The Wine bench's library: sourced by every script and test that drives setup.exe under Wine
# with the mouse and keyboard (the walk, the fault tests, the window test, the bench), all of
# which start Windows programs through wine-run.sh. wine-env.sh beneath both sets up the
# environment, where 32-bit programs run and the X display (tesmira_ensure_display); this adds
# where things are, the checks (check-kit.sh), talking to Wine and X, setup's window and its
# controls, starting and stopping setup, and the folder dialog.
#
#   wizard_init SETUP_EXE OUT_DIR   sets setup, tree, the probes, payload_dir, manifest, out, the
#                                   profile's folders (profile, desktop, start_menu) and the
#                                   wizard window's caption and size from its definition; the
#                                   prefix is the Wine bench's (wine-env.sh), made if need be
#   start_setup, await_exit, stop_setup
#                                   setup's run; its window's place is kept in wx, wy
#   TESMIRA_TEST_TIMEOUT            a test's ctest TIMEOUT, in seconds: the test ends itself
#                                   before it (see "The test's time")
#   press NAME                      clicks the control named so in the window definition, where
#                                   the running window shows it

# --- The test's time ------------------------------------------------------------------------

# ctest ends a test at its TIMEOUT by killing all its processes at once: no line says where it
# stood, no summary follows, and no EXIT trap closes what it left open. Given that TIMEOUT in
# TESMIRA_TEST_TIMEOUT, a test ends itself first. Every wait below lasts at most until a
# deadline test_reserve seconds short of it, which leaves time for the step under way and the
# clean-up; the first wait that finds the deadline passed fails the test there, prints the
# summary and exits. The deadline is set before anything else and goes into the environment, so
# that the script keeps it when it starts itself again on another display or in i386-world.sh.
test_reserve=45
if [ -n "${TESMIRA_TEST_TIMEOUT:-}" ] && [ -z "${TESMIRA_TEST_DEADLINE:-}" ]; then
    export TESMIRA_TEST_DEADLINE=$((EPOCHSECONDS + TESMIRA_TEST_TIMEOUT - test_reserve))
fi
# within SECONDS: SECONDS, or the whole seconds left before the deadline when fewer.
within() {
    local left
    if [ -z "${TESMIRA_TEST_DEADLINE:-}" ]; then
        echo "$1"
        return
    fi
    left=$((TESMIRA_TEST_DEADLINE - EPOCHSECONDS))
    [ "$left" -gt 0 ] || left=0
    echo $(($1 < left ? $1 : left))
}
# stop_if_out_of_time STEP: once the deadline has passed, fails the test at STEP, prints the
# summary and exits. Only the script's own shell can end it: a wait inside a command
# substitution just returns early, and the script's next wait ends the test. The clean-up's
# waits keep bounds of their own and call none of this, so that the EXIT trap runs to its end.
out_of_time=""
stop_if_out_of_time() {
    [ -n "${TESMIRA_TEST_DEADLINE:-}" ] && [ "$EPOCHSECONDS" -ge "$TESMIRA_TEST_DEADLINE" ] &&
        [ "$BASH_SUBSHELL" -eq 0 ] && [ -z "$out_of_time" ] || return 0
    out_of_time=1
    fail "out of time" "$1 ($test_reserve s before the TIMEOUT of $TESMIRA_TEST_TIMEOUT s)"
    summary
    exit
}

wizard_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$wizard_scripts/wine-env.sh"
source "$wizard_scripts/check-kit.sh"

browse_title='^选择文件夹$'
# The installation run is made of its pauses: sixteen of 300 ms, one plain 300 ms sleep and two
# of 600 ms, in seconds. The walk holds the run's length to it, the bench measures against it.
run_pause_seconds=6.3

# --- Where things are ------------------------------------------------------------------------

# The build tree that made setup.exe: the nearest folder above it with a CMakeCache.txt.
build_tree() {
    local dir
    dir="$(dirname "$setup")"
    while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
        dir="$(dirname "$dir")"
    done
    [ -f "$dir/CMakeCache.txt" ] && echo "$dir"
}

# A program of the build tree, built if missing: tree_program TARGET SUBDIR
tree_program() {
    local program="$tree/$2/$1.exe"
    if [ ! -f "$program" ]; then
        cmake --build "$tree" --target "$1" >/dev/null || return 1
    fi
    echo "$program"
}

# A text as an extended regular expression that matches exactly it.
regex_of() {
    sed 's/[][\\.*^$(){}?+|]/\\&/g' <<<"$1"
}

wizard_init() {
    "$wizard_scripts/wine-prefix.sh" || exit 125
    setup="$(realpath -e "$1")" || exit 2
    mkdir -p "$2" || exit 2
    out="$(realpath "$2")"
    tree="$(build_tree)" || { echo "no build tree above $setup" >&2; exit 2; }
    probe="$(tree_program walk_probe tests/wine/e2e)" || exit 2
    fault_probe_exe="$(tree_program fault_probe tests/wine/faults)" || exit 2
    # The files the build embedded: the folder given to the build, else the generated stand-ins.
    payload_dir="$(sed -n 's/^TESMIRA_PAYLOAD_DIR:[A-Z]*=//p' "$tree/CMakeCache.txt")"
    [ -n "$payload_dir" ] || payload_dir="$tree/payload"
    [[ "$payload_dir" == /* ]] || payload_dir="$tree/$payload_dir"  # as the build resolves it
    manifest="$(cd "$wizard_scripts/.." && pwd)/payload/manifest.txt"
    profile="$WINEPREFIX/drive_c/users/$(id -un)"
    desktop="$profile/Desktop"
    start_menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu"
    # The wizard window as the program defines it: the probe was built from the same definition.
    local definition
    definition="$(probe window)" || { echo "$probe cannot tell the wizard window" >&2; exit 2; }
    wizard_title="$(head -n 1 <<<"$definition")"
    read -r wizard_width wizard_height <<<"$(tail -n 1 <<<"$definition")"
    wizard_window="^$(regex_of "$wizard_title")\$"
}

# Wine maps Z: to the Unix root.
windows_path() {
    local path="$1"
    echo "Z:${path//\//\\}"
}

# The carried files, "RELATIVE-PATH LENGTH" a line, in the order setup writes them; the path
# with slashes and without the leading one.
carried_files() {
    local relative length
    while read -r relative length; do
        relative="${relative#\\}"
        echo "${relative//\\//} $length"
    done < <(grep '^\\' "$manifest")
}

# --- Checks ----------------------------------------------------------------------------------

# check_installed_files UNIX-FOLDER WINDOWS-FOLDER: every carried file there and equal to the
# one the build embedded, and nothing else.
check_installed_files() {
    local folder="$1" count=0 relative length path name
    while read -r relative length; do
        path="$folder/$relative"
        name="${relative//\//\\}"
        count=$((count + 1))
        if [ ! -f "$path" ]; then
            fail "installed $name" "missing"
        elif [ "$(stat -c %s "$path")" != "$length" ]; then
            fail "installed $name" "$(stat -c %s "$path") bytes, expected $length"
        elif ! cmp -s "$path" "$payload_dir/$relative"; then
            fail "installed $name" "differs from $payload_dir/$relative"
        else
            pass "installed $name ($length bytes, equal to the carried file)"
        fi
    done < <(carried_files)
    check_eq "files under $2" "$(find "$folder" -type f 2>/dev/null | wc -l)" "$count"
}

# --- Talking to Wine -------------------------------------------------------------------------

# The prefix's wineserver opens the files its programs ask for, and sees the mounts of the
# namespace it was started in. Where 32-bit programs run emulated, each script runs in a
# namespace of its own (i386-world.sh), and a server an earlier script left running for a few
# seconds would serve this one's programs too: a script that mounts file systems waits for it
# to end first (for a while: a program left running keeps it), so that the next program starts
# one here.
own_wineserver() {
    local seconds
    seconds="$(within 60)"
    if [ -n "${TESMIRA_I386_WORLD:-}" ] && [ "$seconds" -gt 0 ]; then
        tesmira_wine timeout "$seconds" wineserver -w
    fi
}

# wine_output PROGRAM ARGS...: what a Windows program prints, code page 936 made UTF-8; its
# exit code.
wine_output() {
    "$wizard_scripts/wine-run.sh" "$@" 2>/dev/null | iconv -f GBK -t UTF-8
    return "${PIPESTATUS[0]}"
}
probe() { wine_output "$probe" "$@"; }
fault_probe() { wine_output "$fault_probe_exe" "$@"; }

controls() {
    probe controls "$wizard_title"
}
# True when the wizard shows a control whose text is exactly $1.
shows_text() {
    controls | awk -F '\t' -v text="$1" '$2 == text && substr($1, 1, 1) == "1" { found = 1 }
                                          END { exit !found }'
}
folder_box() {
    controls | awk -F '\t' 'tolower($1) ~ / edit$/ { print $2; exit }'
}
# has_focus TITLE-PREFIX CLASS: whether keys typed into that window reach a control of CLASS.
# (Without a window manager X keeps the focus under the pointer; inside the window it is the
# Windows focus that decides.)
has_focus() {
    [ "$(probe focus "$1" | tr '[:upper:]' '[:lower:]')" = "${2,,}" ]
}

# --- Talking to X ----------------------------------------------------------------------------

# poll SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; false after SECONDS.
poll() {
    poll_while true "$@"
}
# poll_while CONDITION SECONDS COMMAND...: poll, but false as soon as CONDITION fails, when what
# COMMAND waits for can no longer come.
poll_while() {
    local condition="$1" deadline
    stop_if_out_of_time "waiting for ${*:3}"
    deadline=$((SECONDS + $(within "$2")))
    shift 2
    until "$@"; do
        "$condition" || return 1
        if [ "$SECONDS" -ge "$deadline" ]; then
            stop_if_out_of_time "waiting for $*"
            return 1
        fi
        sleep 0.2
    done
}

# find_window SECONDS NAME-REGEX: the id of the first visible X window with that name.
find_window() {
    local seconds
    seconds="$(within "$1")"
    [ "$seconds" -gt 0 ] || return 1  # timeout 0 would wait for ever
    timeout "$seconds" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1
}
window_gone() {
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# Geometry of an X window into X, Y, WIDTH, HEIGHT.
geometry_of() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

click_at() {  # screen x, y
    xdotool mousemove "$1" "$2" sleep 0.1 click 1
}

shot() {  # NAME: the wizard's window as it is now, into OUT_DIR/NAME.png
    import -window root "$out/.screen.png" &&
        convert "$out/.screen.png" -crop "${wizard_width}x$wizard_height+$wx+$wy" +repage \
            "$out/$1.png"
}
# A screenshot once the window has stopped changing: two equal shots in a row.
settled_shot() {  # NAME
    local previous="$out/.previous.png" tries
    shot "$1" || return 1
    for tries in 1 2 3 4 5 6 7 8 9 10; do
        cp "$out/$1.png" "$previous"
        sleep 0.3
        shot "$1" || return 1
        cmp -s "$out/$1.png" "$previous" && break
    done
    rm -f "$previous" "$out/.screen.png"
}

# job_processes JOB: the job's process and every process below it. A program started through
# wine-run.sh runs some levels down: under the script, and under i386-world.sh's namespace or
# xvfb-run where those are entered.
job_processes() {
    ps -e -o pid=,ppid= | awk -v job="$1" '{ parent[$1] = $2 }
        END { for (pid in parent) {
                  for (p = pid; p != job && (p in parent); p = parent[p]) {}
                  if (p == job) print pid } }'
}
# job_window SECONDS JOB: the first visible X window that a process of the job shows (Wine
# gives each window its process id), found without knowing its title.
job_window() {
    local deadline=$((SECONDS + $(within "$1"))) pid window
    while :; do
        for pid in $(job_processes "$2"); do
            window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)"
            [ -n "$window" ] && echo "$window" && return 0
        done
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
# end_job_windows JOB: ends the Wine processes of the job that show windows that would not close.
end_job_windows() {
    local pid
    for pid in $(job_processes "$1"); do
        xdotool search --pid "$pid" >/dev/null 2>&1 && kill "$pid" 2>/dev/null
    done
}
# ends_within SECONDS PID: true once the process has ended, false when it still runs after
# SECONDS. It looks ten times a second and neither reaps it nor minds the test's deadline.
ends_within() {
    local tick
    for ((tick = 0; tick < $1 * 10; tick++)); do
        kill -0 "$2" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$2" 2>/dev/null
}
# reap_job SECONDS JOB: gives the job up to SECONDS to end, then ends what is left of it (a
# program hung before it showed a window, the script that started it) and reaps it. It runs in
# the clean-up, which nothing may hold up: ctest's TIMEOUT kills what it finds still running.
reap_job() {
    if ! ends_within "$1" "$2"; then
        kill $(job_processes "$2") 2>/dev/null
        ends_within 3 "$2" || kill -KILL $(job_processes "$2") 2>/dev/null
    fi
    wait "$2" 2>/dev/null
}

# --- The wizard window's controls ------------------------------------------------------------

# Where the controls show, "X Y WIDTH HEIGHT" in the window, by their names in the window
# definition. A control keeps its place for the life of the window, and a copy of setup puts it
# at the same place: each is asked for once.
declare -A control_places=()
# learn_places NAME...: asks the running wizard window, in one probe, for those not known yet.
learn_places() {
    local unknown=() name line index=0 lines
    for name in "$@"; do
        [ -n "${control_places[$name]:-}" ] || unknown+=("$name")
    done
    [ ${#unknown[@]} -gt 0 ] || return 0
    lines="$(probe place "${unknown[@]}")" || return 1
    while read -r line; do
        control_places[${unknown[index++]}]="$line"
    done <<<"$lines"
}
# middle_of NAME: the middle of that control on the screen into mx, my.
middle_of() {
    learn_places "$1" || return 1
    local x y width height
    read -r x y width height <<<"${control_places[$1]}"
    mx=$((wx + x + width / 2)) my=$((wy + y + height / 2))
}
press() {  # NAME
    middle_of "$1" && click_at "$mx" "$my"
}

# The frame draws its three caption buttons itself; they are no windows, so no probe finds
# them. It lines them up at the window's top right, 6 pixels in from its right edge (as the
# frame's own code, platform/win32/window_ex_win.cpp, lays them out): close, then maximise,
# then minimise, each hanging from the top edge and as large as the picture it shows. Their
# sizes are taken from those pictures (wizard/assets/caption_*_normal.png), which
# scripts/make_assets.py draws. The sizes are written twice: there, and in the frame's own
# table (kButtons in window_ex_win.cpp), which lays the buttons out; a change goes into both,
# and the clicks of the walk and the window test miss where the two part.
# caption_button_middle close|maximise|minimise: its middle on the screen into mx, my.
caption_button_middle() {
    local wanted right=$((wizard_width - 6)) glyph width height
    case "$1" in
        close) wanted=close ;;
        maximise) wanted=max ;;
        minimise) wanted=min ;;
        *) return 1 ;;
    esac
    for glyph in close max min; do
        read -r width height <<<"$(identify -format '%w %h' \
            "$wizard_scripts/../wizard/assets/caption_${glyph}_normal.png")"
        [ -n "$height" ] || return 1
        [ "$glyph" = "$wanted" ] && break
        right=$((right - width))
    done
    mx=$((wx + right - width + width / 2)) my=$((wy + height / 2))
}
press_caption_button() {  # close|maximise|minimise
    caption_button_middle "$1" && click_at "$mx" "$my"
}

# click_control TITLE-PREFIX TEXT-PREFIX: clicks the middle of the first control of that
# top-level window whose text starts with TEXT-PREFIX (a button of a dialog or message box).
click_control() {
    local top line visible enabled x y w h
    top="$(find_window 5 "^$1")" || return 1
    [ -n "$top" ] || return 1
    line="$(probe controls "$1" | awk -F '\t' -v text="$2" 'index($2, text) == 1 { print $1; exit }')"
    [ -n "$line" ] || return 1
    read -r visible enabled x y w h _ <<<"$line"
    geometry_of "$top"
    click_at $((X + x + w / 2)) $((Y + y + h / 2))
}

# --- Setup's run -----------------------------------------------------------------------------

setup_job=""
# start_program PROGRAM: starts a Windows program the way setup is started: from OUT_DIR, so
# that its own folder and the current directory differ, its output added to OUT_DIR/setup.log.
# Its job goes into started_job.
start_program() {
    (cd "$out" && exec "$wizard_scripts/wine-run.sh" "$1" >>"$out/setup.log" 2>&1) &
    started_job=$!
}
# start_setup [PROGRAM]: starts setup (or a copy of it) and waits up to 60 s for its window,
# found by its process, so that what the window shows is left to the checks.
# Sets setup_job, window and its place wx, wy (and X, Y, WIDTH, HEIGHT, as geometry_of).
# A setup still running from a start that failed is ended first: once its job is forgotten
# nothing would end it, and it would keep the prefix's wineserver, which the next test waits for.
start_setup() {
    stop_setup
    start_program "${1:-$setup}"
    setup_job=$started_job
    window="$(job_window 60 "$setup_job")"
    [ -n "$window" ] || { stop_if_out_of_time "waiting for setup's window"; return 1; }
    geometry_of "$window"
    wx=$X wy=$Y
}
# await_exit SECONDS: sets exit_code to setup's exit code, or to "running" when it has not
# ended within SECONDS. (Not through $(...): only this shell can reap setup.)
await_exit() {
    stop_if_out_of_time "waiting for setup to end"
    if ends_within "$(within "$1")" "$setup_job"; then
        wait "$setup_job"
        exit_code=$?
        setup_job=""
        return
    fi
    exit_code=running
    stop_if_out_of_time "waiting for setup to end"
}
setup_runs() {
    [ -n "$setup_job" ] && kill -0 "$setup_job" 2>/dev/null
}
# Ends a setup still running (its Wine process, which owns the window; else all of its job) and
# reaps it.
stop_setup() {
    [ -n "$setup_job" ] || return 0
    kill -0 "$setup_job" 2>/dev/null && end_job_windows "$setup_job"
    reap_job 5 "$setup_job"
    setup_job=""
}

# --- The folder dialog -----------------------------------------------------------------------

dialog=""
# Opens the folder dialog with 浏览 and gives its tree the keyboard focus (keys sent before
# that are lost). Sets dialog and the dialog's geometry DX, DY.
open_dialog() {
    press 按钮EX6  # 浏览
    dialog="$(find_window 10 "$browse_title")"
    [ -n "$dialog" ] || { stop_if_out_of_time "waiting for the folder dialog"; return 1; }
    geometry_of "$dialog"
    DX=$X DY=$Y
    local tree
    tree="$(probe controls 选择文件夹 |
        awk -F '\t' '$1 ~ / SysTreeView32$/ { print $1; exit }')"
    [ -n "$tree" ] || return 1
    local visible enabled x y w h
    read -r visible enabled x y w h _ <<<"$tree"
    # Below the few items the fresh tree shows: empty space, so nothing is chosen yet.
    click_at $((DX + x + w / 2)) $((DY + y + h - 12))
    poll 5 has_focus 选择文件夹 SysTreeView32
}
dialog_closed() {
    poll 10 window_gone "$browse_title"
}
dismiss_dialog() {  # what is left of an attempt that went wrong: a close is a cancel
    window_gone "$browse_title" && return
    probe close exact 选择文件夹 >/dev/null
    dialog_closed
}
# choose_folder PREFIX... [--shot NAME]: opens the dialog and chooses a folder on C:, going
# down one level for each PREFIX, the name of the folder to take at that level (ASCII, and no
# other folder at that level may start with it). 我的电脑 is the tree's last top item; Right
# opens an item, then steps to its first child; typing jumps to the next item that starts with
# what was typed. The tree adds what is typed within half a second to what it looks for, so
# each level's name waits for the one before to be forgotten.
choose_folder() {
    local prefixes=() shot_name=""
    while [ $# -gt 0 ]; do
        if [ "$1" = --shot ]; then shot_name="$2"; shift 2; else prefixes+=("$1"); shift; fi
    done
    open_dialog || return 1
    xdotool key End Right Right
    local prefix level=0
    for prefix in "${prefixes[@]}"; do
        [ $((level++)) -gt 0 ] && sleep 1
        xdotool key Right Right
        xdotool type --delay 80 "$prefix"
    done
    [ -n "$shot_name" ] && import -window root "$out/$shot_name.png"
    xdotool key Return
    dialog_closed
}
cancel_dialog() {
    open_dialog || return 1
    click_control 选择文件夹 取消 || return 1
    dialog_closed
}
# browse CHECK-NAME WHAT EXPECTED-BOX [ARG]: runs WHAT [ARG] and checks the folder box; up to
# three tries, since a click or key can be lost while the dialog is still being set up.
browse() {
    local name="$1" what="$2" expected="$3" tries box=""
    for tries in 1 2 3; do
        if "$what" "${4:-}"; then
            box="$(folder_box)"
            [ "$box" == "$expected" ] && break
        fi
        dismiss_dialog
    done
    [ "$tries" -gt 1 ] && name+=" ($tries tries)"
    check_eq "$name" "$box" "$expected"
}
