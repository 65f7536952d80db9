#!/usr/bin/env bash
# The wizard's window under Wine, driven with xdotool on an X screen of its own: its title,
# where it opens and that it has no system caption, the look of page 1 (saved as a
# screenshot), "取消" on page 1 ending at once with nothing written, the frame's caption
# buttons, and the disabled buttons of the installation page ignoring clicks. Prints one line
# per check and "N passed, N failed".
#
# The bench has no window manager: Wine then leaves a maximised or minimised window where it
# was on the X screen, so what the caption buttons did is read Windows-side, by window_state.
#
# Usage: setup_window_test.sh SETUP_EXE WINDOW_STATE_EXE SCREENSHOT_DIR
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SETUP_EXE WINDOW_STATE_EXE SCREENSHOT_DIR" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../../scripts/wizard-lib.sh"
tesmira_ensure_display "$0" "$@"
tesmira_enter_i386_world "$0" "$@"
window_state="$(realpath -e "$2")" || exit 2
wizard_init "$1" "$3"
shots="$out"
scratch="$(mktemp -d)"
trap 'stop_setup; rm -rf "$scratch"' EXIT

# --- The program and its window --------------------------------------------------------------

# Starts setup and waits until the frame has painted its title band.
start_and_paint() {
    start_setup || return 1
    poll 15 title_band_painted
    sleep 0.5
}
title_band_painted() { dark "$(pixel $((wizard_width / 2)) 4)"; }

# "style=0x... zoomed=0|1 iconic=0|1 rect=l,t,r,b" of the wizard's window, Windows-side.
state() { wine_output "$window_state" "$wizard_title" | tr -d '\r'; }
state_field() { state | tr ' ' '\n' | sed -n "s/^$1=//p"; }
style_has() { (($(state_field style) & $1)); }
style_lacks() { ! style_has "$1"; }

ended_with() { await_exit "$1"; equals "$exit_code" "$2"; }

# A press, then time for what it does to show.
press_and_settle() { "$@"; sleep 0.5; }

# "R G B" of a screen pixel at window coordinates.
pixel() {
    import -window root "$scratch/screen.png"
    convert "$scratch/screen.png" -crop "1x1+$((wx + $1))+$((wy + $2))" \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
dark() { local r g b; read -r r g b <<<"$1"; [ $((r + g + b)) -lt 300 ]; }
white() { equals "$1" "255 255 255"; }

# A point on the installation page's progress bar, near its left end, in window coordinates.
progress_x=0 progress_y=0
find_progress_bar() {
    learn_places 安装进度EX || return 1
    local x y height
    read -r x y _ height <<<"${control_places[安装进度EX]}"
    progress_x=$((x + 8)) progress_y=$((y + height / 2))
}

# --- Opening ---------------------------------------------------------------------------------

start_and_paint
check "the window opens" [ -n "$window" ]
[ -n "$window" ] || { summary; exit; }  # without it there is nothing to look at
check "titled as the product" equals "$(xdotool getwindowname "$window")" \
    "Tesmira 1.2-新春特别版 安装程序"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
check "600x460, no system frame around it" equals "${WIDTH}x${HEIGHT}" 600x460
check "centred on the screen" equals "$X,$Y" \
    "$(((screen_width - 600) / 2)),$(((screen_height - 460) / 2))"
# A system caption would put its own bar at the top; the frame's title band is dark slate.
check "the top row is the frame's title band" dark "$(pixel $((wizard_width / 2)) 4)"
# WS_POPUP, no WS_CAPTION or WS_THICKFRAME; WS_MINIMIZEBOX and WS_SYSMENU for the taskbar.
check "a pop-up window" style_has 0x80000000
check "no system caption or sizing frame" style_lacks 0x00C40000
check "minimisable from the taskbar" style_has 0x000A0000
import -window root -crop "${wizard_width}x$wizard_height+$wx+$wy" +repage "$shots/page1.png"
check "page 1 screenshot saved" [ -s "$shots/page1.png" ]
# Where the controls pressed below and the progress bar show, asked for at once: the
# installation page shows for a few seconds only, too few for a probe before each press there.
learn_places 按钮EX2 按钮EX1 按钮EX6 按钮EX3 按钮EX8 按钮EX7 && find_progress_bar ||
    fail "the controls' places are read from the running window"

# --- "取消" on page 1 -------------------------------------------------------------------------

touch "$scratch/stamp"
sleep 1
press_and_settle press 按钮EX2  # 取消
check "取消 on page 1 ends with exit code 0" ended_with 10 0
written="$(find "$WINEPREFIX/drive_c/users" -newer "$scratch/stamp" -type f 2>/dev/null | head)"
check "取消 on page 1 writes nothing" equals "$written" ""
stop_setup

# --- The frame's caption buttons -------------------------------------------------------------

start_and_paint
press_and_settle press_caption_button close
check "the close button ends with exit code 0" ended_with 10 0
stop_setup

start_and_paint
press_and_settle press_caption_button maximise
check "the maximise button maximises" equals "$(state_field zoomed),$(state_field rect)" \
    "1,0,0,$screen_width,$screen_height"
stop_setup

start_and_paint
press_and_settle press_caption_button minimise
check "the minimise button minimises" equals "$(state_field iconic)" 1
stop_setup

# --- The installation page's disabled buttons ------------------------------------------------

leftovers=("$profile/Documents/KADU" "$profile/Desktop/Tesmira.lnk")
for path in "${leftovers[@]}"; do rm -rf "$path"; done

start_and_paint
press_and_settle press 按钮EX1  # 下一步
press_and_settle press 按钮EX6  # 浏览
dialog="$(find_window 20 "$browse_title")"
check "the folder browser opens" [ -n "$dialog" ]
if [ -n "$dialog" ]; then
    # In the browser's tree: 桌面 > 文档, then its OK button.
    geometry_of "$dialog"
    xdotool mousemove $((X + 78)) $((Y + 144)) sleep 0.3 click 1 sleep 0.5
    xdotool mousemove $((X + 156)) $((Y + 359)) sleep 0.3 click 1 sleep 1
fi
press_and_settle press 按钮EX3  # 安装
sleep 1.5
progress_before="$(pixel "$progress_x" "$progress_y")"
check "page 3 shows its progress bar" bash -c "! [ '$progress_before' = '255 255 255' ]"
press_and_settle press 按钮EX8  # 取消, disabled
press_and_settle press 按钮EX7  # 完成, disabled
check "disabled 取消 on page 3 does not end the program" ended_with 1 running
check "disabled 完成 on page 3 does not leave the page" \
    bash -c "! [ '$(pixel "$progress_x" "$progress_y")' = '255 255 255' ]"
sleep 8  # the rest of the installation run
import -window root -crop "${wizard_width}x$wizard_height+$wx+$wy" +repage "$shots/page4.png"
check "page 4 follows the run" white "$(pixel "$progress_x" "$progress_y")"
press_and_settle press_caption_button close
check "closing on page 4 ends with exit code 0" ended_with 10 0
stop_setup
for path in "${leftovers[@]}"; do rm -rf "$path"; done

summary
