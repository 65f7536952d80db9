#!/usr/bin/env bash
# Measures setup.exe under Wine and prints a table of medians over RUNS runs (default 5):
#   - the installation run's wall time, from the click on 安装 until page 4 shows, against the
#     pauses it is made of (run_pause_seconds, wizard-lib.sh);
#   - how fast it writes the carried files, against a plain `cp -r` of the same 14 files on
#     the same disk;
#   - what the program adds to the carried files (the 32-bit product, build/win32);
#   - the setup process's private memory (RssAnon) during the run, against its idle figure;
#   - the writes over an earlier installation, where each file is flushed before it replaces
#     the earlier one;
#   - the time from the process start to the window's complete first paint, against a plain
#     Win32 window with standard controls started the same way.
# Not a test: it prints each figure with its range and the goal it is held against, and exits 0
# once measured.
#
# Usage: scripts/bench.sh [RUNS]
#
# What runs is a 64-bit twin built with the product's options (MinSizeRel: -Os, stripped,
# unused sections dropped, the same file layout) in build/bench-win64, not the test trees'
# twin, whose debugging sections Wine would load too. The bench configures and builds that tree
# and the product's, and installs what it uses that building does not need (Pillow) through
# install-deps.sh unless TESMIRA_SKIP_INSTALL=1. It runs on $DISPLAY, or under an Xvfb screen
# of its own, and in a prefix of its own, build/wineprefix-bench (TESMIRA_WINEPREFIX to use
# another): the twin runs natively, and a prefix that emulated 32-bit runs use must not share
# its wineserver with native ones. The installation goes to C:\Bench 测试\KADU, which is
# removed at the end.
set -uo pipefail
runs="${1:-5}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/.." && pwd)"
python=/usr/bin/python3  # the one with Pillow

missing=()
"$python" -c 'import PIL.ImageGrab' 2>/dev/null || missing+=(Pillow)
for tool in xdotool xvfb-run; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ "${TESMIRA_SKIP_INSTALL:-}" = 1 ] &&
        { echo "the bench needs ${missing[*]}: scripts/install-deps.sh" >&2; exit 2; }
    "$here/install-deps.sh" || exit 2
fi
export TESMIRA_WINEPREFIX="${TESMIRA_WINEPREFIX:-$repo/build/wineprefix-bench}"
source "$here/wizard-lib.sh"
tesmira_ensure_display "$0" "$@"

# The trees it measures, configured as build.sh configures the product: the product itself
# for its size, and its 64-bit twin with the same build type for everything that runs.
bench_tree="$repo/build/bench-win64"
product_tree="$repo/build/win32"
configure_minsizerel() {  # DIR TOOLCHAIN
    [ -f "$1/CMakeCache.txt" ] || cmake -S "$repo" -B "$1" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/$2" \
        -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
}
echo "building $product_tree and $bench_tree" >&2
{ configure_minsizerel "$product_tree" mingw-i686.cmake &&
    configure_minsizerel "$bench_tree" mingw-x86_64.cmake &&
    cmake --build "$product_tree" -j "$(nproc)" --target setup >/dev/null &&
    cmake --build "$bench_tree" -j "$(nproc)" --target setup walk_probe fault_probe plain_window \
        >/dev/null; } ||
    { echo "the build failed" >&2; exit 2; }

wizard_init "$bench_tree/setup.exe" "$repo/build/bench"
product="$product_tree/setup.exe"
plain_window="$bench_tree/tests/wine/bench/plain_window.exe"

bench_unix="$WINEPREFIX/drive_c/Bench 测试"
bench_windows='C:\Bench 测试'

# --- Measuring -------------------------------------------------------------------------------

# The private memory of a process in kB: the anonymous part of its resident set. The carried
# files are mapped from setup.exe's image, so they are not counted unless copied.
rss_anon() {
    local key value _
    while read -r key value _; do
        [ "$key" = RssAnon: ] && echo "$value" && return
    done <"/proc/$1/status"
}
# sample_rss PID: one figure every 20 ms until the process ends or the sampler is stopped.
sample_rss() {
    while [ -r "/proc/$1/status" ]; do
        rss_anon "$1"
        sleep 0.02
    done
}
max_of() { sort -n | tail -n 1; }

# await_paint X Y WIDTH HEIGHT READY-FILE: prints the Unix time of the complete first paint of
# that screen area (await_paint.py). READY-FILE appears once it is watching.
await_paint() {
    "$python" "$here/await_paint.py" "$@" "$DISPLAY"
}

# paint_seconds_of PROGRAM: starts PROGRAM the way setup is started and sets painted to the
# seconds from the start to its window's complete first paint; the window is left open, its job
# in started_job.
paint_seconds_of() {
    rm -f "$out/.ready"
    await_paint "$wx" "$wy" "$wizard_width" "$wizard_height" "$out/.ready" >"$out/.paint" &
    local painter=$!
    poll 10 test -e "$out/.ready"
    local started=$EPOCHREALTIME
    start_program "$1"
    # The window is looked for once the area has settled: the screen grabs keep the X server
    # too busy to take many more connections meanwhile, and one refused ends the watcher.
    wait "$painter" || { echo "no paint of $1" >&2; return 1; }
    job_window 10 "$started_job" >/dev/null || { echo "no window of $1" >&2; return 1; }
    painted="$(awk -v from="$started" -v to="$(cat "$out/.paint")" \
        'BEGIN { printf "%.3f", to - from }')"
}

# watch_writes FOLDER READY-FILE: the seconds the files written below FOLDER took, and how many
# they were (watch_writes.py), once it is stopped with TERM. Run in the background, it is that
# process itself, so that TERM reaches it.
watch_writes() {
    exec "$python" "$here/watch_writes.py" "$@"
}

stage_copy_source() {
    local relative length
    rm -rf "$bench_unix"
    while read -r relative length; do
        mkdir -p "$(dirname "$bench_unix/source/$relative")"
        cp "$payload_dir/$relative" "$bench_unix/source/$relative"
    done < <(carried_files)
}
cp_seconds() {
    rm -rf "$bench_unix/cp-copy"
    local start=$EPOCHREALTIME
    cp -r "$bench_unix/source" "$bench_unix/cp-copy"
    awk -v from="$start" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.3f", to - from }'
}

# --- One run ---------------------------------------------------------------------------------

clean_up() {
    stop_setup
    rm -rf "$bench_unix" "$out"/.ready "$out"/.screen.png
}
trap clean_up EXIT
trap 'exit 143' TERM INT

choose_bench_folder() { choose_folder Bench; }

# One run into the results: run_seconds, write_span, idle_kb, peak_kb, paint_seconds,
# plain_paint_seconds, cp. With "over", setup installs over the installation already there.
bench_run() {
    [ "${2:-}" = over ] || rm -rf "$bench_unix/KADU"
    rm -f "$out/.page4"
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    wx=$(((screen_width - wizard_width) / 2)) wy=$(((screen_height - wizard_height) / 2))
    paint_seconds_of "$plain_window" || return 1
    plain_paint_seconds+=("$painted")
    probe close exact 'Plain window' >/dev/null
    wait "$started_job" 2>/dev/null

    paint_seconds_of "$setup" || return 1
    paint_seconds+=("$painted")
    setup_job=$started_job
    local window
    window="$(job_window 10 "$setup_job")"

    poll 20 shows_text 下一步 && press 按钮EX1 && poll 10 shows_text 浏览 ||
        { echo "run $1: no page 2" >&2; return 1; }
    browse "run $1: 浏览 chooses '$bench_windows'" choose_bench_folder "$bench_windows\\KADU" \
        >/dev/null
    [ "$(folder_box)" == "$bench_windows\\KADU" ] || { echo "run $1: no folder" >&2; return 1; }
    middle_of 按钮EX3 || { echo "run $1: no 安装" >&2; return 1; }
    local install_x=$mx install_y=$my

    local pid samples="$out/.rss"
    pid="$(xdotool getwindowpid "$window")"
    : >"$samples"
    for _ in $(seq 50); do rss_anon "$pid" >>"$samples"; sleep 0.02; done
    idle_kb+=("$(max_of <"$samples")")

    rm -f "$out/.ready-page4"
    fault_probe await-visible "$wizard_title" "立即运行 Tesmira" 60 \
        "$(windows_path "$out/.ready-page4")" >"$out/.page4" &
    local watcher=$!
    poll 20 test -e "$out/.ready-page4" || { echo "run $1: no page-4 watch" >&2; return 1; }
    rm -f "$out/.ready-page4" "$out/.ready-writes"
    watch_writes "$bench_unix" "$out/.ready-writes" >"$out/.writes" &
    local writes_watcher=$!
    poll 10 test -e "$out/.ready-writes" || { echo "run $1: no write watch" >&2; return 1; }
    sample_rss "$pid" >"$samples" &
    local sampler=$!
    xdotool mousemove "$install_x" "$install_y" sleep 0.3  # over 安装
    local clicked=$EPOCHREALTIME
    xdotool click 1
    wait "$watcher" || { kill "$sampler"; echo "run $1: page 4 not seen" >&2; return 1; }
    kill "$sampler"
    wait "$sampler" 2>/dev/null
    run_seconds+=("$(awk -v from="$clicked" -v to="$(cat "$out/.page4")" \
        'BEGIN { printf "%.3f", to - from }')")
    peak_kb+=("$(max_of <"$samples")")
    kill -TERM "$writes_watcher"
    wait "$writes_watcher"
    local span files
    read -r span files <"$out/.writes"
    [ "$files" = 14 ] || echo "run $1: $files files written, not 14" >&2
    write_span+=("$span")

    press 按钮EX9  # 完成
    await_exit 20
    stop_setup
    cp_run+=("$(cp_seconds)")
}

# --- The table -------------------------------------------------------------------------------

median() {  # numbers...
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
spread() {  # numbers...: "min..max"
    printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo ".." hi }'
}
row() {  # MEASURE VALUE RANGE [GOAL]
    printf '%-44s %12s %18s' "$1" "$2" "$3"
    [ -n "${4:-}" ] && printf '   %s' "$4"
    echo
}
goal_row() {  # MEASURE VALUE RANGE LIMIT [UNIT-NOTE]: a row whose median must not pass LIMIT
    local verdict=met
    awk -v v="$2" -v limit="$4" 'BEGIN { exit !(v <= limit) }' || verdict="NOT met"
    row "$1" "$2" "$3" "<= $4${5:+ $5}: $verdict"
}

# The same run again over the installation just made: every file replaces an earlier one and
# is flushed to disk first. Only its write spans are kept.
bench_replace_run() {
    bench_run "$1" over || return 1
    replace_span+=("${write_span[-1]}")
    local list
    for list in run_seconds write_span idle_kb peak_kb paint_seconds plain_paint_seconds cp_run; do
        unset "${list}[-1]"
    done
}

run_seconds=() write_span=() idle_kb=() peak_kb=() paint_seconds=() plain_paint_seconds=()
cp_run=() replace_span=()
stage_copy_source
for ((i = 1; i <= runs; i++)); do
    bench_run "$i" || { stop_setup; exit 1; }
    bench_replace_run "$i" || { stop_setup; exit 1; }
    echo "run $i: run ${run_seconds[-1]} s, writes ${write_span[-1]} s" \
        "(over an installation ${replace_span[-1]} s), cp ${cp_run[-1]} s," \
        "RssAnon ${idle_kb[-1]} -> ${peak_kb[-1]} kB, first paint ${paint_seconds[-1]} s" \
        "(plain window ${plain_paint_seconds[-1]} s)" >&2
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
ratios() {  # OP LIST-A LIST-B: per-run figures
    local -n a="$2" b="$3"
    local k
    for k in "${!a[@]}"; do "$1" "${a[$k]}" "${b[$k]}"; echo; done
}
over_pauses() { awk -v a="$1" -v p="$run_pause_seconds" 'BEGIN { printf "%.3f", a / p }'; }
minus_pauses() { awk -v a="$1" -v p="$run_pause_seconds" 'BEGIN { printf "%.3f", a - p }'; }
cp_over() { ratio "$2" "$1"; }  # setup's throughput over cp's: cp time / setup time
increase() { printf %s $(($2 - $1)); }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

mapfile -t run_ratio < <(for s in "${run_seconds[@]}"; do over_pauses "$s"; echo; done)
mapfile -t run_extra < <(for s in "${run_seconds[@]}"; do minus_pauses "$s"; echo; done)
mapfile -t throughput_wall < <(ratios cp_over run_extra cp_run)
mapfile -t throughput_span < <(ratios cp_over write_span cp_run)
mapfile -t rss_increase < <(ratios increase idle_kb peak_kb)
mapfile -t span_over_cp < <(ratios ratio write_span cp_run)
mapfile -t paint_behind < <(ratios minus paint_seconds plain_paint_seconds)

echo
echo "setup.exe under Wine, $runs runs (medians; min..max)"
row "measure" "median" "range" "goal"
row "run wall time, install click to page 4 (s)" "$(median "${run_seconds[@]}")" \
    "$(spread "${run_seconds[@]}")"
goal_row "  / $run_pause_seconds s of pauses" "$(median "${run_ratio[@]}")" \
    "$(spread "${run_ratio[@]}")" 1.03
row "writes, run time - $run_pause_seconds s (s)" "$(median "${run_extra[@]}")" \
    "$(spread "${run_extra[@]}")" ""
row "writes, sum of per-file write spans (s)" "$(median "${write_span[@]}")" \
    "$(spread "${write_span[@]}")" ""
row "cp -r of the 14 files (s)" "$(median "${cp_run[@]}")" "$(spread "${cp_run[@]}")" ""
goal_row "  write spans / cp -r" "$(median "${span_over_cp[@]}")" "$(spread "${span_over_cp[@]}")" 2
row "writes over an installation, flushed (s)" "$(median "${replace_span[@]}")" \
    "$(spread "${replace_span[@]}")" ""
row "write speed / cp's (by run time - $run_pause_seconds s)" "$(median "${throughput_wall[@]}")" \
    "$(spread "${throughput_wall[@]}")" ""
row "write speed / cp's (by write spans)" "$(median "${throughput_span[@]}")" \
    "$(spread "${throughput_span[@]}")" ""
carried_bytes="$(carried_files | awk '{ total += $2 } END { print total }')"
goal_row "32-bit setup.exe minus carried files (bytes)" \
    "$(($(stat -c %s "$product") - carried_bytes))" "" 300000
goal_row "RssAnon idle on page 2 (kB)" "$(median "${idle_kb[@]}")" "$(spread "${idle_kb[@]}")" \
    10240 "(10 MB)"
row "RssAnon peak during the run (kB)" "$(median "${peak_kb[@]}")" "$(spread "${peak_kb[@]}")" ""
goal_row "  increase (kB)" "$(median "${rss_increase[@]}")" "$(spread "${rss_increase[@]}")" \
    2048 "(2 MB)"
row "process start to complete first paint (s)" "$(median "${paint_seconds[@]}")" \
    "$(spread "${paint_seconds[@]}")" ""
row "  a plain Win32 window's (s)" "$(median "${plain_paint_seconds[@]}")" \
    "$(spread "${plain_paint_seconds[@]}")" ""
goal_row "  setup's behind the plain window's (s)" "$(median "${paint_behind[@]}")" \
    "$(spread "${paint_behind[@]}")" 0.1
