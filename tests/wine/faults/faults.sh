#!/usr/bin/env bash
# The faults a real installation meets, met by setup.exe under Wine as a user meets them: with
# the mouse and keyboard under X, the error box answered by its buttons. Each case checks what
# the user is told, that nothing is left half-written (no ".part" file), that no earlier file
# is destroyed, and how setup ends (exit code 0, or 1 after 中止). Prints one line per check and
# "N passed, N failed"; exits 0 only when every check passed, 77 when the case cannot be set up
# on this machine (it says why).
#
# Usage: faults.sh CASE SETUP_EXE OUT_DIR
#   folder-removed            the chosen folder is deleted before 安装: 重试, then 忽略 throughout
#   folder-read-only          the chosen folder is made read-only before 安装: 中止
#   kadu-is-a-file            a plain file named KADU where the folder goes: one box, 中止; then
#                             重试 once the file is gone
#   long-folder               a folder of 236 characters: every target fits, so all are written
#   full-disk                 a 4 MB file system: what fits is written, 忽略 for the rest
#   target-read-only-and-held an earlier installation with a read-only file and a file another
#                             program holds open: both refused and kept, 重试 once released
#   relative-folder           the folder box cut down to "KADU": setup's own folder is used
#   relative-folder-dbcs-program
#                             the same with setup named 安装乗.exe, whose 乗 ends in byte 5C
#   trailing-backslash        the folder box cut down to "...\": the folder itself is used
#   cancel-and-close          取消 and the close button on pages 1 and 2: nothing written
#   second-install            an installation, page 4 closed with both boxes ticked; a second
#                             one over it with the close button pressed during the run
#   long-chinese-path         a 200+ byte folder of Chinese names with spaces
#   folder-name-outside-code-page
#                             folders named España and "Yen ¥" chosen: refused with a message,
#                             the folder box keeps the earlier choice
#   desktop-folder-dbcs-name  the desktop folder moved to one named 桌面乗 (乗 ends in byte 5C)
#
# Folders go under C:\Faults 测试, which is removed at the end together with the shortcuts; a
# moved desktop folder is put back.
set -uo pipefail

usage() {
    echo "usage: $0 CASE SETUP_EXE OUT_DIR" >&2
    exit 2
}
[ $# -eq 3 ] || usage
case_name="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../../scripts/wizard-lib.sh"
tesmira_ensure_display "$0" "$@"
tesmira_enter_i386_world "$0" "$@"
own_wineserver  # the cases mount file systems
wizard_init "$2" "$3"

root_unix="$WINEPREFIX/drive_c/Faults 测试"
root_windows='C:\Faults 测试'

skip() {
    echo "skipped: $1"
    exit 77
}

# The Unix path of a path on C: (a doubled backslash stays a doubled slash).
unix_path() {
    local path="${1#C:}"
    echo "$WINEPREFIX/drive_c${path//\\//}"
}

# --- Setup's run -----------------------------------------------------------------------------

setup_program="$setup"
# Starts setup_program (see start_setup) and waits for page 1.
start_wizard() {
    answered=" "  # a new X client may get the ids of one that has gone
    start_setup "$setup_program" || return 1
    poll 20 shows_text 下一步
}

# The wizard's buttons, by their names in the window definition.
to_options_page() {
    press 按钮EX1  # 下一步
    poll 10 shows_text 浏览
}
press_install() { press 按钮EX3; }  # 安装
press_cancel() {  # PAGE, 1 or 2: its 取消
    if [ "$1" = 1 ]; then press 按钮EX2; else press 按钮EX4; fi
}
press_finish() { press 按钮EX9; }  # 完成 on page 4
close_window() { press_caption_button close; }
page4_shown() { shows_text "立即运行 Tesmira"; }

# choose CHECK-NAME EXPECTED-BOX PREFIX...: 浏览 and the folder below C: named by the prefixes.
chosen_prefixes=()
choose_chosen() { choose_folder "${chosen_prefixes[@]}"; }
choose() {
    local name="$1" expected="$2"
    shift 2
    chosen_prefixes=("$@")
    browse "$name" choose_chosen "$expected"
}

# cut_folder_box KEYS...: selects with KEYS in the folder box and cuts the selection through
# the box's context menu (剪切 is its first item).
cut_folder_box() {
    press 编辑框EX1
    poll 5 has_focus "$wizard_title" Edit || return 1
    xdotool key "$@"
    sleep 0.3
    xdotool click 3
    sleep 0.5
    xdotool key Down Return
    sleep 0.5
}

# Starts setup and brings it to page 2 with FOLDER (below C:, named by the prefixes) chosen;
# stops the case when it cannot. start_with_folder FOLDER-WINDOWS PREFIX...
start_with_folder() {
    local folder="$1"
    shift
    start_wizard || { fail "the wizard opens"; summary; exit; }
    to_options_page || { fail "下一步 shows page 2"; summary; exit; }
    choose "浏览 chooses '$folder'" "$folder\\KADU" "$@"
    [ "$(folder_box)" == "$folder\\KADU" ] || { summary; exit; }
}

# --- The error box ---------------------------------------------------------------------------

error_box_title='安装出错'
box=""          # the text of the box on screen, CR and LF as \r and \n
box_buttons=""  # its buttons, "<x> <y> <caption>" a line
box_window=""   # its X window
box_title=""    # its title
answered=" "    # the X windows of the boxes answered

# await_box SECONDS [TITLE]: waits for a box titled TITLE (the error box's when not given) not
# yet answered; false when the run reached page 4, setup ended or SECONDS passed first.
await_box() {
    local title="${2:-$error_box_title}" deadline window seen
    stop_if_out_of_time "waiting for a box titled $title"
    deadline=$((SECONDS + $(within "$1")))
    while [ "$SECONDS" -lt "$deadline" ]; do
        window="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)"
        if [ -n "$window" ] && [[ "$answered" != *" $window "* ]] &&
            seen="$(fault_probe message "$title")"; then
            box="$(head -n 1 <<<"$seen")"
            box_buttons="$(tail -n +2 <<<"$seen")"
            box_window="$window"
            box_title="$title"
            return 0
        fi
        setup_runs || return 1
        [ -z "$window" ] && page4_shown && return 1
        sleep 0.1
    done
    stop_if_out_of_time "waiting for a box titled $title"
    return 1
}
box_gone() {
    ! xdotool search --onlyvisible --name "^$box_title\$" 2>/dev/null | grep -qx "$box_window"
}
answer_box() {  # BUTTON: 中止, 重试 or 忽略
    local x y caption
    while read -r x y caption; do
        if [[ "$caption" == "$1"* ]]; then
            click_at "$x" "$y"
            poll 5 box_gone && answered+="$box_window " && return 0
        fi
    done <<<"$box_buttons"
    return 1
}
# The path the box names.
box_path() {
    local rest="${1#*\\r\\n}"
    echo "${rest%%\\r\\n*}"
}
# The box's text for a file that cannot be written: expected_box PATH WIN32-ERROR-CODE
expected_box() {
    printf '%s' '无法写入文件：\r\n'"$1"'\r\n'"$(fault_probe error-text "$2")"
}

# The box's text for a folder that cannot be made: expected_folder_box PATH WIN32-ERROR-CODE
expected_folder_box() {
    printf '%s' '无法创建文件夹：\r\n'"$1"'\r\n'"$(fault_probe error-text "$2")"
}
# What the box is about and the path it names: "无法写入文件： PATH" or "无法创建文件夹： PATH".
box_subject() {
    echo "${1%%\\r\\n*} $(box_path "$1")"
}

# answer_all BUTTON: answers every further box of the run with BUTTON; the paths they named go
# into box_paths.
box_paths=()
box_subjects=()
answer_all() {
    while await_box 30; do
        box_paths+=("$(box_path "$box")")
        box_subjects+=("$(box_subject "$box")")
        answer_box "$1" || { fail "$1 answers the box for $(box_path "$box")"; return 1; }
    done
}

# --- What is left ----------------------------------------------------------------------------

check_no_part_files() {
    check_eq "no .part file is left" "$(find "$root_unix" -name '*.part' 2>/dev/null)" ""
}
check_no_shortcuts() {
    check_eq "no shortcut is made" \
        "$(find "$desktop/Tesmira.lnk" "$start_menu/程序/Tesmira" 2>/dev/null)" ""
}
remove_shortcuts() {
    rm -f "$desktop/Tesmira.lnk"
    rm -rf "$start_menu/程序/Tesmira"
}
# The carried files, as Windows paths below FOLDER: carried_targets FOLDER
carried_targets() {
    local relative length
    while read -r relative length; do
        echo "$1\\${relative//\//\\}"
    done < <(carried_files)
}
# Finishes a run that reached page 4 with 完成 and checks the exit code.
finish_run() {
    if poll_while setup_runs 40 page4_shown; then pass "page 4 follows the run"
    else fail "page 4 follows the run"; fi
    settled_shot "${1:-page4}"
    press_finish
    await_exit 20
    check_eq "完成 ends setup with exit code 0" "$exit_code" 0
}
# finish_without_box CHECK-NAME UNIX-FOLDER WINDOWS-FOLDER: the end of a run that meets no error
# box (one that comes fails CHECK-NAME, and 忽略 answers it and every later one): 完成, and
# every carried file installed into the folder, whole.
finish_without_box() {
    if await_box 20; then
        fail "$1" "a box: $box"
        answer_all 忽略
    fi
    finish_run
    check_installed_files "$2" "$3"
    check_no_part_files
}

# --- The desktop folder ----------------------------------------------------------------------

shell_folder_keys=('HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders')
# The profile's own desktop values, "TYPE<tab>DATA" a line for each key (an empty line: none),
# kept in a file until they are put back, so that a run killed before its clean-up has them put
# back by the next.
saved_desktop="$out/desktop-folder.saved"

wine_reg() {
    wine_output reg "$@" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}
# move_desktop WINDOWS-FOLDER: the profile's desktop becomes that folder, as it does for a user
# who moves it in the folder's properties.
move_desktop() {
    local key
    if [ ! -f "$saved_desktop" ]; then
        for key in "${shell_folder_keys[@]}"; do
            wine_reg query "$key" /v Desktop |
                sed -n 's/^ *Desktop  *\(REG_[A-Z_]*\)  *\(.*\)$/\1\t\2/p' | head -n 1 |
                grep . || echo
        done >"$saved_desktop.new" && mv "$saved_desktop.new" "$saved_desktop" || return 1
    fi
    wine_reg add "${shell_folder_keys[0]}" /v Desktop /t REG_EXPAND_SZ /d "$1" /f >/dev/null &&
        wine_reg add "${shell_folder_keys[1]}" /v Desktop /t REG_SZ /d "$1" /f >/dev/null
}
restore_desktop() {
    [ -f "$saved_desktop" ] || return 0
    local key type data index=0
    while IFS=$'\t' read -r type data; do
        key="${shell_folder_keys[index++]}"
        if [ -n "$type" ]; then
            wine_reg add "$key" /v Desktop /t "$type" /d "$data" /f >/dev/null
        else
            wine_reg delete "$key" /v Desktop /f >/dev/null
        fi
    done <"$saved_desktop"
    rm -f "$saved_desktop"
}

# --- Clean-up --------------------------------------------------------------------------------

hold_marker=""
hold_job=""
sealed="$root_unix/sealed"
small_disk="$root_unix/small disk"
# Also what a killed run left behind: an immutable folder, a mounted file system.
clean_up() {
    stop_setup
    if [ -n "$hold_job" ]; then
        rm -f "$hold_marker"
        reap_job 10 "$hold_job"
    fi
    [ -d "$sealed" ] && chattr -i "$sealed" 2>/dev/null
    mountpoint -q "$sealed" 2>/dev/null && umount "$sealed"
    mountpoint -q "$small_disk" 2>/dev/null && umount "$small_disk"
    restore_desktop
    chmod -R u+w "$root_unix" 2>/dev/null
    rm -rf "$root_unix" "$out/.screen.png" "$out/.previous.png" "$out/KADU"
    remove_shortcuts
}
trap clean_up EXIT
trap 'exit 143' TERM INT  # a timed-out test still closes its windows

clean_up
mkdir -p "$root_unix" || exit 2
rm -f "$out"/*.png "$out/setup.log"

# --- The cases -------------------------------------------------------------------------------

# Every file of the run fails: the folder to install into is gone. The installation folder and
# its two sub-folders each get one box of their own before their files; 重试 tries the same
# folder again; 忽略 goes on with the next, and the run ends on page 4 as usual.
case_folder_removed() {
    mkdir -p "$root_unix/gone"
    start_with_folder "$root_windows\\gone" Faults gone
    rm -rf "$root_unix/gone"
    press_install
    local kadu="$root_windows\\gone\\KADU"
    if ! await_box 30; then
        fail "an error box for the installation folder" "none"
        return
    fi
    check_eq "the error box names the folder and the system's reason" "$box" \
        "$(expected_folder_box "$kadu" 3)"
    check_eq "the wizard takes no input while the box is up" \
        "$(fault_probe enabled "$wizard_title")" 0
    settled_shot error-box
    answer_box 重试
    if await_box 10; then
        check_eq "重试 makes the same folder again" "$(box_subject "$box")" "无法创建文件夹： $kadu"
    else
        fail "重试 makes the same folder again" "no second box"
    fi
    box_subjects=()
    answer_box 忽略
    answer_all 忽略
    local expected=() target
    while read -r target; do
        case "$target" in
            "$kadu\\Data\\Conet.data") expected+=("无法创建文件夹： $kadu\\Data") ;;
            "$kadu\\Skin\\"碧绿草地.xqv) expected+=("无法创建文件夹： $kadu\\Skin") ;;
        esac
        expected+=("无法写入文件： $target")
    done < <(carried_targets "$kadu")
    check_eq "忽略 goes on: a box for each sub-folder and each carried file, in order" \
        "$(printf '%s\n' "${box_subjects[@]}")" "$(printf '%s\n' "${expected[@]}")"
    finish_run
    check_eq "nothing is made where the folder was" "$(find "$root_unix" -mindepth 1)" ""
}

# Makes a folder refuse every change: immutable where this root may say so, else a read-only
# bind mount (inside a user namespace, where chattr is refused). Wine reports both as access
# denied.
seal_folder() {
    chattr +i "$1" 2>/dev/null && return
    mount --bind "$1" "$1" 2>/dev/null && mount -o remount,bind,ro "$1" 2>/dev/null && return
    mountpoint -q "$1" && umount "$1"
    return 1
}

# The folder's parent cannot be written, so its KADU cannot be made; 中止 ends setup at once.
case_folder_read_only() {
    mkdir -p "$root_unix/sealed"
    start_with_folder "$root_windows\\sealed" Faults sealed
    # Root writes through permission bits: only an immutable folder or a read-only mount stops it.
    seal_folder "$sealed" || skip "neither chattr +i nor a read-only bind mount is available here"
    press_install
    if ! await_box 30; then
        fail "an error box for the installation folder" "none"
        return
    fi
    check_eq "the error box names the installation folder and the system's reason" "$box" \
        "$(expected_folder_box "$root_windows\\sealed\\KADU" 5)"
    answer_box 中止
    await_exit 10
    check_eq "中止 ends setup with exit code 1" "$exit_code" 1
    check_eq "nothing is written into the folder" "$(find "$root_unix/sealed" -mindepth 1)" ""
    check_no_shortcuts
}

# A plain file named KADU where the installation folder goes: one box says so before any file
# is tried. 中止 ends setup and leaves the file; 重试 once it is gone installs everything.
case_kadu_is_a_file() {
    mkdir -p "$root_unix/blocked"
    local kadu="$root_windows\\blocked\\KADU"
    for how in 中止 重试; do
        printf 'not a folder' >"$root_unix/blocked/KADU"
        start_with_folder "$root_windows\\blocked" Faults blocked
        press_install
        if ! await_box 30; then
            fail "$how: one error box for the installation folder" "none"
            return
        fi
        check_eq "$how: the box names the folder and why it cannot be made" "$box" \
            "$(expected_folder_box "$kadu" 183)"
        if [ "$how" = 中止 ]; then
            answer_box 中止
            await_exit 10
            check_eq "中止 ends setup with exit code 1" "$exit_code" 1
            check_eq "the file named KADU is kept" "$(cat "$root_unix/blocked/KADU")" 'not a folder'
            check_no_shortcuts
        else
            rm "$root_unix/blocked/KADU"
            answer_box 重试
            finish_without_box "重试 once the file is gone installs every file" \
                "$root_unix/blocked/KADU" "$kadu"
            remove_shortcuts
        fi
    done
}

# A folder of 236 characters: its longest target, KADU\Data\EnWords.data, has 259, which
# Windows takes. The temporary file beside each target is longer still; it must not matter.
case_long_folder() {
    local first second
    first="Long1$(printf 'a%.0s' $(seq 106))"
    second="Long2$(printf 'b%.0s' $(seq 106))"
    local windows="$root_windows\\$first\\$second"
    mkdir -p "$(unix_path "$windows")"
    local characters
    characters="$(printf '%s' "$windows" | iconv -f UTF-8 -t UTF-16LE | wc -c)"
    check_eq "the folder has 236 characters" "$((characters / 2))" 236
    start_with_folder "$windows" Faults Long1 Long2
    press_install
    finish_without_box "every file is written" "$(unix_path "$windows")/KADU" \
        "the 236-character folder\\KADU"
}

# The files that fit are written whole; the first that does not is refused with the disk-full
# reason, and so is each later one that does not fit. 忽略 each time: the run ends on page 4.
case_full_disk() {
    [ "$(id -u)" = 0 ] || skip "mounting a small file system needs root"
    local disk="$small_disk"
    mkdir -p "$disk"
    mount -t tmpfs -o size=4m tmpfs "$disk" 2>/dev/null || skip "cannot mount a tmpfs here"
    local free first="" relative length
    free="$(df -B1 --output=avail "$disk" | tail -n 1)"
    while read -r relative length; do
        local blocks=$(((length + 4095) / 4096 * 4096))
        if [ "$blocks" -gt "$free" ]; then
            first="$root_windows\\small disk\\KADU\\${relative//\//\\}"
            break
        fi
        free=$((free - blocks))
    done < <(carried_files)

    start_with_folder "$root_windows\\small disk" Faults small
    press_install
    if ! await_box 30; then
        fail "an error box for the first file that does not fit" "none"
        return
    fi
    check_eq "the first file that does not fit is refused for a full disk" "$box" \
        "$(expected_box "$first" 112)"
    box_paths=("$(box_path "$box")")
    answer_box 忽略
    answer_all 忽略
    finish_run

    local refused=" ${box_paths[*]} " target written=0
    while read -r relative length; do
        target="$root_windows\\small disk\\KADU\\${relative//\//\\}"
        if [[ "$refused" == *" $target "* ]]; then
            check_eq "refused $relative is not there" "$(ls "$disk/KADU/$relative" 2>/dev/null)" ""
        elif cmp -s "$disk/KADU/$relative" "$payload_dir/$relative"; then
            written=$((written + 1))
            pass "written whole: $relative"
        else
            fail "written whole: $relative" "missing or different, and no box named it"
        fi
    done < <(carried_files)
    [ "$written" -gt 0 ] && pass "the files that fit are written ($written)" ||
        fail "the files that fit are written"
    check_no_part_files
}

# An earlier installation: one file read-only, one held open without sharing by another
# program. Both are refused and keep their content; 重试 succeeds once each is released.
case_target_read_only_and_held() {
    local folder="$root_unix/earlier/KADU" relative length
    while read -r relative length; do
        mkdir -p "$(dirname "$folder/$relative")"
        cp "$payload_dir/$relative" "$folder/$relative"
    done < <(carried_files)
    printf 'an earlier kadu.exe' >"$folder/kadu.exe"
    printf 'an earlier Dict.data' >"$folder/Data/Dict.data"
    chmod a-w "$folder/kadu.exe"  # what Wine reports as FILE_ATTRIBUTE_READONLY
    local held='C:\Faults 测试\earlier\KADU\Data\Dict.data'
    hold_marker="$root_unix/held.marker"
    fault_probe hold "$held" "$root_windows\\held.marker" &
    hold_job=$!
    poll 20 test -e "$hold_marker" || { fail "another program holds Dict.data open"; return; }

    start_with_folder "$root_windows\\earlier" Faults earlier
    press_install
    if await_box 30; then
        check_eq "the read-only file is refused as access denied" "$box" \
            "$(expected_box "$root_windows\\earlier\\KADU\\kadu.exe" 5)"
        check_eq "the read-only file keeps its content" "$(cat "$folder/kadu.exe")" \
            'an earlier kadu.exe'
        check_no_part_files
        chmod u+w "$folder/kadu.exe"
        answer_box 重试
    else
        fail "an error box for the read-only file" "none"
    fi
    if await_box 30; then
        check_eq "the held file is refused" "$(box_path "$box")" "$held"
        [[ "$box" == *'\r\n'?* ]] && pass "the box gives a reason: ${box##*\\r\\n}" ||
            fail "the box gives a reason"
        check_eq "the held file keeps its content" "$(cat "$folder/Data/Dict.data")" \
            'an earlier Dict.data'
        check_no_part_files
        rm -f "$hold_marker"
        reap_job 10 "$hold_job"
        hold_job=""
        answer_box 重试
    else
        fail "an error box for the held file" "none"
    fi
    finish_without_box "重试 after the release writes the file" "$folder" \
        "$root_windows\\earlier\\KADU"
}

# The folder box cut down by hand: the run takes the text as it is given, and installs into the
# folder that text names.
folder_text_case() {  # NAME FOLDER-BOX INSTALLED-UNIX INSTALLED-WINDOWS CUT-KEYS...
    local name="$1" expected_box="$2" installed="$3" installed_windows="$4"
    shift 4
    mkdir -p "$root_unix/chosen"
    start_with_folder "$root_windows\\chosen" Faults chosen
    cut_folder_box "$@"
    check_eq "剪切 leaves $name in the folder box" "$(folder_box)" "$expected_box"
    press_install
    finish_without_box "the run writes every file" "$installed" "$installed_windows"
}

# "KADU" alone: relative to the current directory, which setup made its own folder. The copy
# of setup in a folder of its own shows where that is, and setup is started from OUT_DIR, which
# would get the files were no current directory set; the page-4 close ends the case.
relative_folder_case() {  # PROGRAM-FILE-NAME
    mkdir -p "$root_unix/program"
    cp "$setup" "$root_unix/program/$1"
    setup_program="$root_unix/program/$1"
    folder_text_case '"KADU"' KADU \
        "$root_unix/program/KADU" "$root_windows\\program\\KADU" End Left Left Left Left shift+Home
    check_eq "nothing is written into the chosen folder" "$(find "$root_unix/chosen" -mindepth 1)" ""
    check_eq "nothing is written where setup was started" "$(ls -d "$out/KADU" 2>/dev/null)" ""
}
case_relative_folder() { relative_folder_case setup.exe; }
# The program's name ends in a character whose trail byte is a backslash's (乗 is 81 5C): its
# folder is still the path cut before the last real backslash.
case_relative_folder_dbcs_program() { relative_folder_case 安装乗.exe; }

# "...\": every target has two backslashes in a row, which the file system takes as one.
case_trailing_backslash() {
    folder_text_case '"...\"' "$root_windows\\chosen\\" \
        "$root_unix/chosen" "$root_windows\\chosen" End shift+Left shift+Left shift+Left shift+Left
}

# 取消 and the close button where they are live before the run: setup ends with exit code 0
# and writes nothing, also with a folder chosen.
case_cancel_and_close() {
    mkdir -p "$root_unix/untouched"
    local page how
    for page in 1 2; do
        for how in 取消 close; do
            remove_shortcuts
            if [ "$page" = 1 ]; then
                start_wizard || { fail "the wizard opens"; continue; }
            else
                start_with_folder "$root_windows\\untouched" Faults untouched
            fi
            if [ "$how" = 取消 ]; then press_cancel "$page"; else close_window; fi
            await_exit 10
            check_eq "$how on page $page ends setup with exit code 0" "$exit_code" 0
            stop_setup
            check_eq "$how on page $page writes nothing" \
                "$(find "$root_unix/untouched" -mindepth 1)" ""
            check_no_shortcuts
        done
    done
}

# Two installations into one folder. The first ends on page 4 with both boxes ticked and the
# window closed: nothing is started. Its files are then spoilt; the second run, with the close
# button pressed twice on the way, replaces every one and ends through 完成.
case_second_install() {
    mkdir -p "$root_unix/twice"
    local folder="$root_unix/twice/KADU" relative length
    start_with_folder "$root_windows\\twice" Faults twice
    press_install
    if poll_while setup_runs 40 page4_shown; then pass "page 4 follows the first run"
    else fail "page 4 follows the first run"; fi
    press 选择框EX1  # 立即运行 Tesmira
    press 选择框EX2  # 查看 新功能新玩法
    settled_shot page4-ticked
    close_window
    await_exit 10
    check_eq "the close button on page 4 ends setup with exit code 0" "$exit_code" 0
    sleep 3  # what a wrongly handled close would start needs this to show up
    if window_gone '^Tesmira$' && window_gone '^whatsnew\.txt'; then
        pass "closing page 4 starts nothing"
    else
        fail "closing page 4 starts nothing"
        probe close exact Tesmira >/dev/null
        probe close contains whatsnew.txt >/dev/null
    fi
    check_installed_files "$folder" "$root_windows\\twice\\KADU"

    while read -r relative length; do
        printf 'spoilt' >"$folder/$relative"
    done < <(carried_files)
    start_with_folder "$root_windows\\twice" Faults twice
    press_install
    sleep 1.5
    close_window
    sleep 2
    close_window
    if poll_while setup_runs 40 page4_shown; then
        pass "the close button during the run is ignored: page 4 follows"
    else
        fail "the close button during the run is ignored: page 4 follows"
    fi
    finish_run page4-second
    check_installed_files "$folder" "$root_windows\\twice\\KADU"
    check_no_part_files
}

# A folder of over 200 bytes (code page 936) made of nested Chinese names with spaces.
case_long_chinese_path() {
    local windows="$root_windows" level prefixes=(Faults) bytes
    for level in 1 2 3 4 5 6 7; do
        windows+="\\L$level 第${level}层 文件夹 with spaces"
        prefixes+=("L$level")
    done
    mkdir -p "$(unix_path "$windows")"
    bytes="$(printf '%s' "$windows" | iconv -f UTF-8 -t GBK | wc -c)"
    if [ "$bytes" -gt 200 ]; then pass "the folder is over 200 bytes long ($bytes)"
    else fail "the folder is over 200 bytes long" "$bytes"; fi
    start_with_folder "$windows" "${prefixes[@]}"
    press_install
    finish_without_box "every file is written" "$(unix_path "$windows")/KADU" \
        "the $bytes-byte folder\\KADU"
}

# Folder names that code page 936 cannot write: ñ has no form there, ¥ only a look-alike (￥)
# that would name another folder. Each choice is refused with a message box and the folder box
# keeps the earlier choice; nothing is written.
case_folder_name_outside_code_page() {
    mkdir -p "$root_unix/chosen" "$root_unix/España" "$root_unix/Yen ¥"
    start_with_folder "$root_windows\\chosen" Faults chosen
    local notice_title='提示：' refusal='所选文件夹的名称含有本程序无法处理的字符，请选择其他文件夹。'
    local name prefix before tries shown label x y caption
    for name in España 'Yen ¥'; do
        prefix="${name:0:3}"
        # A key lost while the dialog is set up chooses another folder, or none: try again.
        for tries in 1 2 3; do
            before="$(folder_box)"
            shown=0
            choose_folder Faults "$prefix" && await_box 10 "$notice_title" && shown=1 && break
            dismiss_dialog
        done
        if [ "$shown" = 0 ]; then
            fail "choosing $name shows a box titled $notice_title" "none after 3 tries"
            continue
        fi
        label="choosing $name shows a box titled $notice_title"
        [ "$tries" -gt 1 ] && label+=" ($tries tries)"
        pass "$label"
        check_eq "the box tells why $name is refused" "$box" "$refusal"
        check_eq "the box has one button" "$(grep -c . <<<"$box_buttons")" 1
        settled_shot "refused-${prefix,,}"
        read -r x y caption <<<"$box_buttons"
        answer_box "$caption" || fail "$caption closes the box"
        check_eq "the folder box keeps the earlier choice after $name" "$(folder_box)" "$before"
    done
    check_eq "the folder box holds the first choice" "$(folder_box)" "$root_windows\\chosen\\KADU"
    check_eq "nothing is written" "$(cd "$root_unix" && find . -mindepth 1 | LC_ALL=C sort)" \
        "$(printf '%s\n' ./chosen ./España './Yen ¥' | LC_ALL=C sort)"
    check_no_shortcuts
    press_cancel 2
    await_exit 10
    check_eq "取消 then ends setup with exit code 0" "$exit_code" 0
}

# The desktop folder moved to one whose name ends in a character with a backslash's byte as
# its trail (乗 is 81 5C): the shortcut goes into it as Tesmira.lnk, not beside it as
# 桌面乗Tesmira.lnk.
case_desktop_folder_dbcs_name() {
    local moved_unix="$root_unix/桌面乗"
    mkdir -p "$moved_unix" "$root_unix/chosen"
    move_desktop "$root_windows\\桌面乗" || { fail "the desktop folder is moved"; return; }
    start_with_folder "$root_windows\\chosen" Faults chosen
    press_install
    finish_without_box "the run writes every file" "$root_unix/chosen/KADU" \
        "$root_windows\\chosen\\KADU"
    check_eq "the desktop shortcut is in the moved desktop folder" "$(ls "$moved_unix")" \
        Tesmira.lnk
    check_eq "no shortcut lies beside it" "$(cd "$root_unix" && find . -maxdepth 1 -type f)" ""
    check_eq "the profile's own desktop folder gets none" "$(ls "$desktop/Tesmira.lnk" 2>/dev/null)" ""
}

case "$case_name" in
    folder-removed) case_folder_removed ;;
    folder-read-only) case_folder_read_only ;;
    kadu-is-a-file) case_kadu_is_a_file ;;
    long-folder) case_long_folder ;;
    full-disk) case_full_disk ;;
    target-read-only-and-held) case_target_read_only_and_held ;;
    relative-folder) case_relative_folder ;;
    relative-folder-dbcs-program) case_relative_folder_dbcs_program ;;
    trailing-backslash) case_trailing_backslash ;;
    cancel-and-close) case_cancel_and_close ;;
    second-install) case_second_install ;;
    long-chinese-path) case_long_chinese_path ;;
    folder-name-outside-code-page) case_folder_name_outside_code_page ;;
    desktop-folder-dbcs-name) case_desktop_folder_dbcs_name ;;
    *) usage ;;
esac
summary
