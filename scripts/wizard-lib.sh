# Sourced by the scripts that drive setup.exe under Wine with the mouse and keyboard (the walk,
# the fault tests, the bench): where things are, checks that print one line each, talking to
# Wine and X, and the folder dialog.
#
#   wizard_init SETUP_EXE OUT_DIR   sets setup, tree, probe, payload_dir, manifest, out and the
#                                   profile's folders (profile, desktop, start_menu); the prefix is
#                                   the Wine bench's (wine-env.sh), made if need be
#
# Clicks in the wizard are measured from its window, whose place the caller keeps in wx, wy.

wizard_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$wizard_scripts/wine-env.sh"
source "$wizard_scripts/check-kit.sh"

wizard_title_prefix='Tesmira 1.2'
browse_title='^选择文件夹$'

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

wizard_init() {
    "$wizard_scripts/wine-prefix.sh" || exit 125
    setup="$(realpath -e "$1")" || exit 2
    mkdir -p "$2" || exit 2
    out="$(realpath "$2")"
    tree="$(build_tree)" || { echo "no build tree above $setup" >&2; exit 2; }
    probe="$(tree_program walk_probe tests/wine/e2e)" || exit 2
    # The files the build embedded: the folder given to the build, else the generated stand-ins.
    payload_dir="$(sed -n 's/^TESMIRA_PAYLOAD_DIR:[A-Z]*=//p' "$tree/CMakeCache.txt")"
    [ -n "$payload_dir" ] || payload_dir="$tree/payload"
    [[ "$payload_dir" == /* ]] || payload_dir="$tree/$payload_dir"  # as the build resolves it
    manifest="$(cd "$wizard_scripts/.." && pwd)/payload/manifest.txt"
    profile="$WINEPREFIX/drive_c/users/$(id -un)"
    desktop="$profile/Desktop"
    start_menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu"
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

# --- Talking to Wine and X -------------------------------------------------------------------

probe() {
    "$wizard_scripts/wine-run.sh" "$probe" "$@" 2>/dev/null | iconv -f GBK -t UTF-8
    return "${PIPESTATUS[0]}"
}

controls() {
    probe controls "$wizard_title_prefix"
}
# True when the wizard shows a control whose text is exactly $1.
shows_text() {
    controls | awk -F '\t' -v text="$1" '$2 == text && substr($1, 1, 1) == "1" { found = 1 }
                                          END { exit !found }'
}
folder_box() {
    controls | awk -F '\t' 'tolower($1) ~ / edit$/ { print $2; exit }'
}

# poll SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; false after SECONDS.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# find_window SECONDS NAME-REGEX: the id of the first visible X window with that name.
find_window() {
    timeout "$1" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1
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
# The page controls' places are measured from the page area, which lies at (22, 128) in the
# wizard window.
click_page() {  # page x, y
    click_at $((wx + 22 + $1)) $((wy + 128 + $2))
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
# has_focus TITLE-PREFIX CLASS: whether keys typed into that window reach a control of CLASS.
# (Without a window manager X keeps the focus under the pointer; inside the window it is the
# Windows focus that decides.)
has_focus() {
    [ "$(probe focus "$1" | tr '[:upper:]' '[:lower:]')" = "${2,,}" ]
}

shot() {  # NAME: the wizard's window as it is now, into OUT_DIR/NAME.png
    import -window root "$out/.screen.png" &&
        convert "$out/.screen.png" -crop "600x460+$wx+$wy" +repage "$out/$1.png"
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

kill_window_owner() {  # NAME-REGEX: ends the Wine process behind a window that would not close
    local window pid
    for window in $(xdotool search --name "$1" 2>/dev/null); do
        pid="$(xdotool getwindowpid "$window" 2>/dev/null)" && kill "$pid" 2>/dev/null
    done
}

# --- The folder dialog -----------------------------------------------------------------------

dialog=""
# Opens the folder dialog with 浏览 and gives its tree the keyboard focus (keys sent before
# that are lost). Sets dialog and the dialog's geometry DX, DY.
open_dialog() {
    click_page 468 88  # 浏览
    dialog="$(find_window 10 "$browse_title")"
    [ -n "$dialog" ] || return 1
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
