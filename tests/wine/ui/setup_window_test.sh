#!/usr/bin/env bash
# The wizard's window under Wine, driven with xdotool on an X screen of its own: where it opens
# and that it has no system caption, the look of page 1 (saved as a screenshot), "取消" on
# page 1 ending at once with nothing written, the frame's caption buttons, and the disabled
# buttons of the installation page ignoring clicks. Prints one line per check and
# "N passed, N failed".
#
# The bench has no window manager: Wine then leaves a maximised or minimised window where it
# was on the X screen, so what the caption buttons did is read Windows-side, by window_state.
#
# Usage: setup_window_test.sh SETUP_EXE WINDOW_STATE_EXE SCREENSHOT_DIR
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SETUP_EXE WINDOW_STATE_EXE SCREENSHOT_DIR" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
source "$repo/scripts/wine-env.sh"
tesmira_enter_i386_world "$0" "$@"
"$repo/scripts/wine-prefix.sh" || exit 125
setup="$(realpath -e "$1")" || exit 2
window_state="$(realpath -e "$2")" || exit 2
mkdir -p "$3" && shots="$(realpath "$3")" || exit 2
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
check() {  # description, command...
    local what="$1"
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}
equals() { [ "$1" = "$2" ] || { echo "  got '$1', expected '$2'"; return 1; }; }

# --- The program and its window --------------------------------------------------------------

setup_pid=""
window=""
window_pid=""
X=0 Y=0 WIDTH=0 HEIGHT=0

start_setup() {
    "$repo/scripts/wine-run.sh" "$setup" &
    setup_pid=$!
    window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Tesmira 1.2' 2>/dev/null | head -n 1)"
    [ -n "$window" ] || return 1
    window_pid="$(xdotool getwindowpid "$window" 2>/dev/null)"
    read_geometry
    # Ready once the frame has painted its title band.
    local i
    for ((i = 0; i < 50; i++)); do
        dark "$(pixel 300 4)" && break
        sleep 0.2
    done
    sleep 0.5
}
read_geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }

# Sets `ended` to the program's exit code once it ended within the seconds given, or to
# "running". (Not through $(...): only this shell can reap the program.)
ended=""
wait_end() {
    local seconds="$1" i
    for ((i = 0; i < seconds * 10; i++)); do
        if ! kill -0 "$setup_pid" 2>/dev/null; then
            wait "$setup_pid"
            ended=$?
            return
        fi
        sleep 0.1
    done
    ended=running
}
# Ends a program still running (its Wine process, which owns the window) and reaps it.
stop_setup() {
    if kill -0 "$setup_pid" 2>/dev/null && [ -n "$window_pid" ]; then
        kill "$window_pid" 2>/dev/null
    fi
    { wait "$setup_pid"; } 2>/dev/null
}

# "style=0x... zoomed=0|1 iconic=0|1 rect=l,t,r,b" of the wizard's window, Windows-side.
state() { "$repo/scripts/wine-run.sh" "$window_state" "Tesmira 1.2-新春特别版 安装程序" | tr -d '\r'; }
state_field() { state | tr ' ' '\n' | sed -n "s/^$1=//p"; }
style_has() { (($(state_field style) & $1)); }
style_lacks() { ! style_has "$1"; }

ended_with() { wait_end "$1"; equals "$ended" "$2"; }

# Mouse at window coordinates.
click() { xdotool mousemove $((X + $1)) $((Y + $2)) sleep 0.2 click 1 sleep 0.5; }

# "R G B" of a screen pixel at window coordinates.
pixel() {
    import -window root "$scratch/screen.png"
    convert "$scratch/screen.png" -crop "1x1+$((X + $1))+$((Y + $2))" \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
dark() { local r g b; read -r r g b <<<"$1"; [ $((r + g + b)) -lt 300 ]; }
white() { equals "$1" "255 255 255"; }

# Places in the window: the page container lies at (22, 128); buttons are 96x32.
page_button() { echo $((22 + $1 + 48)) $((128 + $2 + 16)); }
read -r next_x next_y < <(page_button 344 272)   # 下一步, 安装, 完成 (page 3)
read -r cancel_x cancel_y < <(page_button 448 272)  # 取消
read -r browse_x browse_y < <(echo $((22 + 432 + 36)) $((128 + 72 + 16)))
close_x=574 maximise_x=541 minimise_x=513 caption_y=10

# --- Opening ---------------------------------------------------------------------------------

start_setup
check "the window opens" [ -n "$window" ]
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
check "600x460, no system frame around it" equals "${WIDTH}x${HEIGHT}" 600x460
check "centred on the screen" equals "$X,$Y" "$(((screen_width - 600) / 2)),$(((screen_height - 460) / 2))"
# A system caption would put its own bar at the top; the frame's title band is dark slate.
check "the top row is the frame's title band" dark "$(pixel 300 4)"
# WS_POPUP, no WS_CAPTION or WS_THICKFRAME; WS_MINIMIZEBOX and WS_SYSMENU for the taskbar.
check "a pop-up window" style_has 0x80000000
check "no system caption or sizing frame" style_lacks 0x00C40000
check "minimisable from the taskbar" style_has 0x000A0000
import -window root -crop "600x460+$X+$Y" +repage "$shots/page1.png"
check "page 1 screenshot saved" [ -s "$shots/page1.png" ]

# --- "取消" on page 1 -------------------------------------------------------------------------

touch "$scratch/stamp"
sleep 1
click "$cancel_x" "$cancel_y"
check "取消 on page 1 ends with exit code 0" ended_with 10 0
written="$(find "$WINEPREFIX/drive_c/users" -newer "$scratch/stamp" -type f 2>/dev/null | head)"
check "取消 on page 1 writes nothing" equals "$written" ""
stop_setup

# --- The frame's caption buttons -------------------------------------------------------------

start_setup
click "$close_x" "$caption_y"
check "the close button ends with exit code 0" ended_with 10 0
stop_setup

start_setup
click "$maximise_x" "$caption_y"
check "the maximise button maximises" equals "$(state_field zoomed),$(state_field rect)" \
    "1,0,0,$screen_width,$screen_height"
stop_setup

start_setup
click "$minimise_x" "$caption_y"
check "the minimise button minimises" equals "$(state_field iconic)" 1
stop_setup

# --- The installation page's disabled buttons ------------------------------------------------

profile="$WINEPREFIX/drive_c/users/$(id -un)"
leftovers=("$profile/Documents/KADU" "$profile/Desktop/Tesmira.lnk")
for path in "${leftovers[@]}"; do rm -rf "$path"; done

start_setup
click "$next_x" "$next_y"
click "$browse_x" "$browse_y"
dialog="$(timeout 20 xdotool search --sync --onlyvisible --name '^选择文件夹$' 2>/dev/null | head -n 1)"
check "the folder browser opens" [ -n "$dialog" ]
if [ -n "$dialog" ]; then
    # In the browser's tree: 桌面 > 文档, then its OK button.
    eval "$(xdotool getwindowgeometry --shell --prefix D_ "$dialog")"
    xdotool mousemove $((D_X + 78)) $((D_Y + 144)) sleep 0.3 click 1 sleep 0.5
    xdotool mousemove $((D_X + 156)) $((D_Y + 359)) sleep 0.3 click 1 sleep 1
fi
click "$next_x" "$next_y"  # 安装
sleep 1.5
progress_before="$(pixel 70 173)"
check "page 3 shows its progress bar" bash -c "! [ '$progress_before' = '255 255 255' ]"
click "$cancel_x" "$cancel_y"
click "$next_x" "$next_y"
check "disabled 取消 on page 3 does not end the program" ended_with 1 running
check "disabled 完成 on page 3 does not leave the page" bash -c "! [ '$(pixel 70 173)' = '255 255 255' ]"
sleep 8  # the rest of the installation run
import -window root -crop "600x460+$X+$Y" +repage "$shots/page4.png"
check "page 4 follows the run" white "$(pixel 70 173)"
click "$close_x" "$caption_y"
check "closing on page 4 ends with exit code 0" ended_with 10 0
stop_setup
for path in "${leftovers[@]}"; do rm -rf "$path"; done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
