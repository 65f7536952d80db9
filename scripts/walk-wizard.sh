#!/usr/bin/env bash
# Walks the wizard the way a user would, with the mouse and keyboard under X, and checks what
# the walk leaves behind: the window's place, the folder box, the installed files, the two
# shortcuts, and what "完成" starts. Prints one line per check and "N passed, N failed"; exits 0
# only when every check passed. A screenshot of each page goes into OUT_DIR.
#
# Usage: walk-wizard.sh SETUP_EXE OUT_DIR [--no-boxes] [--no-programs-folder]
#   --no-boxes            leave both boxes of the last page as they are (nothing is started or
#                         opened)
#   --no-programs-folder  the Start menu holds no "程序" folder: no group and no Start-menu
#                         shortcut are made
#
# It runs on $DISPLAY, or under an Xvfb screen of its own (1024x768) when there is none. The
# prefix is the Wine bench's (wine-env.sh). Setup's window, the started program and the change
# log's viewer are closed at the end, whatever happened.
set -uo pipefail

usage() {
    echo "usage: $0 SETUP_EXE OUT_DIR [--no-boxes] [--no-programs-folder]" >&2
    exit 2
}
[ $# -ge 2 ] || usage
tick_boxes=1
programs_folder=1
for option in "${@:3}"; do
    case "$option" in
        --no-boxes) tick_boxes=0 ;;
        --no-programs-folder) programs_folder=0 ;;
        *) usage ;;
    esac
done
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wizard-lib.sh"
tesmira_ensure_display "$0" "$@"
tesmira_enter_i386_world "$0" "$@"
wizard_init "$1" "$2"

parent_unix="$WINEPREFIX/drive_c/Tesmira 测试 目录"
parent_windows='C:\Tesmira 测试 目录'
install_unix="$parent_unix/KADU"
install_windows="$parent_windows\\KADU"
report="$out/standin-report.txt"

# --- Cleaning up -----------------------------------------------------------------------------

close_everything() {
    probe close exact Tesmira >/dev/null
    probe close contains whatsnew.txt >/dev/null
    stop_setup
    rm -f "$out/.screen.png" "$out/.previous.png"
}
trap close_everything EXIT
trap 'exit 143' TERM INT  # a timed-out test still closes its windows

# --- 1. Fresh state --------------------------------------------------------------------------

fresh_state() {
    close_everything
    rm -rf "$parent_unix" && mkdir -p "$parent_unix" &&
        rm -f "$desktop/Tesmira.lnk" && rm -rf "$start_menu/程序/Tesmira" &&
        if [ "$programs_folder" = 1 ]; then mkdir -p "$start_menu/程序"
        else rm -rf "$start_menu/程序"; fi &&
        rm -f "$report" "$out"/*.png "$out/setup.log"
}
if fresh_state; then pass "fresh state: empty '$parent_windows', no shortcuts, 程序 folder as asked"
else fail "fresh state"; summary; exit; fi
if window_gone "$wizard_window"; then pass "no other wizard window is open"
else fail "no other wizard window is open"; summary; exit; fi
export TESMIRA_STANDIN_REPORT="$(windows_path "$report")"

# --- 2. The window ---------------------------------------------------------------------------

# Started from elsewhere than its own folder, so that the started program's folder shows what
# setup made its current directory.
if ! start_setup; then
    fail "the wizard window appears" "none within 60 s"
    summary
    exit
fi
pass "the wizard window appears"
check_eq "window title" "$(xdotool getwindowname "$window")" "Tesmira 1.2-新春特别版 安装程序"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
check_eq "window size" "${WIDTH}x$HEIGHT" "600x460"
check_eq "window centred on the ${screen_width}x$screen_height screen" "$wx,$wy" \
    "$(((screen_width - 600) / 2)),$(((screen_height - 460) / 2))"

if poll 20 shows_text "下一步"; then pass "page 1 shows 下一步"; else fail "page 1 shows 下一步"; fi
settled_shot page1

# --- 3. Page 2 -------------------------------------------------------------------------------

press 按钮EX1  # 下一步
if ! poll 10 shows_text "浏览"; then
    fail "下一步 shows page 2"
    summary
    exit
fi
pass "下一步 shows page 2"
settled_shot page2

# --- 4. The folder box -----------------------------------------------------------------------

choose_install_parent() {
    if [ "$1" = shot ]; then choose_folder Tesm --shot browse-dialog; else choose_folder Tesm; fi
}

expected_box="$install_windows"
browse "浏览, choosing '$parent_windows': the folder box holds it with \\KADU" \
    choose_install_parent "$expected_box" shot
browse "浏览, then 取消 in the dialog: the folder box is empty" cancel_dialog ""
browse "浏览 again, the same folder: the same text, not one more \\KADU" \
    choose_install_parent "$expected_box"
if [ "$(folder_box)" != "$expected_box" ]; then
    echo "the folder box does not hold the folder to install into: the walk stops here"
    summary
    exit
fi

press 编辑框EX1  # into the folder box
if poll 5 has_focus "$wizard_title" Edit; then pass "a click gives the folder box the keys"
else fail "a click gives the folder box the keys"; fi
xdotool type --delay 50 abc
xdotool key BackSpace Delete Return BackSpace
sleep 0.5  # the keys reach setup through X; let them arrive before the box is read
check_eq "typing abc, BackSpace, Delete and Return leave the folder box as it was" \
    "$(folder_box)" "$expected_box"
settled_shot page2-chosen

# --- 5. The installation run -----------------------------------------------------------------

press 按钮EX3  # 安装
started=$EPOCHREALTIME
sleep 2
shot page3
if shows_text "输出文件："; then pass "安装 shows page 3 writing files"
else fail "安装 shows page 3 writing files"; fi
if poll_while setup_runs 40 shows_text "立即运行 Tesmira"; then
    pass "page 4 follows the run"
    # The click reached setup a little before the clock started here. The first look at page 4
    # may come a probe's start late, which is no bound of the run's: the poll's 40 s are the one
    # upper bound, a watchdog.
    run_seconds="$(awk -v from="$started" -v to="$EPOCHREALTIME" \
        'BEGIN { printf "%.1f", to - from }')"
    if awk -v s="$run_seconds" -v p="$run_pause_seconds" 'BEGIN { exit !(s >= p - 0.1) }'; then
        pass "the run takes at least its $run_pause_seconds s of pauses (${run_seconds} s)"
    else
        fail "the run takes at least its $run_pause_seconds s of pauses" "${run_seconds} s"
    fi
elif setup_runs; then
    fail "page 4 follows the run" "not within 40 s"
else
    fail "page 4 follows the run" "setup ended without it"
fi
settled_shot page4

# --- 6. The finish page ----------------------------------------------------------------------

if [ "$tick_boxes" = 1 ]; then
    press 选择框EX1  # 立即运行 Tesmira
    press 选择框EX2  # 查看 新功能新玩法
    settled_shot page4-ticked
fi
press 按钮EX9  # 完成

# --- 7. What the walk leaves -----------------------------------------------------------------

await_exit 20
if [ "$exit_code" != running ]; then
    check_eq "setup's exit code" "$exit_code" 0
else
    fail "setup ends after 完成" "still running 20 s later"
fi

check_installed_files "$install_unix" "$install_windows"

check_shortcut() {  # NAME UNIX-PATH
    if [ ! -f "$2" ]; then
        fail "$1 shortcut exists" "no $2"
        return
    fi
    pass "$1 shortcut exists"
    local fields
    fields="$(probe link "$(windows_path "$2")")"
    field() { sed -n "s/^$1=//p" <<<"$fields"; }
    check_eq "$1 shortcut target" "$(field target)" "$install_windows\\kadu.exe"
    local name
    for name in arguments directory description icon; do
        check_eq "$1 shortcut has no $name" "$(field "$name")" ""
    done
    check_eq "$1 shortcut has no hot key" "$(field hotkey)" 0
    # Loading a link turns every show command but three into SW_SHOWNORMAL: read the one the
    # file holds (the header's field at 0x3C).
    check_eq "$1 shortcut show command is SW_SHOW" "$(od -An -tu4 -j60 -N4 "$2" | tr -d ' ')" 5
}
check_shortcut desktop "$desktop/Tesmira.lnk"
if [ "$programs_folder" = 1 ]; then
    check_shortcut Start-menu "$start_menu/程序/Tesmira/Tesmira.lnk"
elif [ ! -e "$start_menu/程序" ]; then
    pass "without a 程序 folder no Start-menu group or shortcut is made"
else
    fail "without a 程序 folder no Start-menu group or shortcut is made" "$start_menu/程序 exists"
fi

standin_title='^Tesmira$'
viewer_title='^whatsnew\.txt'
setup_folder="$(windows_path "$(dirname "$setup")")"
if [ "$tick_boxes" = 1 ]; then
    standin="$(find_window 15 "$standin_title")"
    if [ -n "$standin" ]; then
        pass "the installed program's window 'Tesmira' is open"
        pid="$(xdotool getwindowpid "$standin" 2>/dev/null)"
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            pass "the installed program runs on after setup ended"
        else
            fail "the installed program runs on after setup ended"
        fi
    else
        fail "the installed program's window 'Tesmira' is open" "none within 15 s"
    fi
    poll 5 test -s "$report"
    check_eq "the installed program's current directory is setup's folder" \
        "$(iconv -f GBK -t UTF-8 "$report" 2>/dev/null | tr -d '\r')" "$setup_folder"
    if [ -n "$(find_window 20 "$viewer_title")" ]; then pass "a viewer opens whatsnew.txt"
    else fail "a viewer opens whatsnew.txt" "no window within 20 s"; fi
else
    # Give what a wrongly read box would start the time it would need to show up.
    sleep 3
    if window_gone "$standin_title"; then pass "the installed program is not started"
    else fail "the installed program is not started"; fi
    if [ ! -e "$report" ]; then pass "nothing reported a start"
    else fail "nothing reported a start"; fi
    if window_gone "$viewer_title"; then pass "whatsnew.txt is not opened"
    else fail "whatsnew.txt is not opened"; fi
fi

summary
