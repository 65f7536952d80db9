#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the host unit tests and the
# tests of the scripts that need no Wine, the static checks of the 32-bit product and of the
# source tree, and the Windows-side tests under Wine + Xvfb.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
scripts/prepare.sh
source scripts/wine-env.sh  # once Wine is installed: it asks how 32-bit programs run
wine_tree="$(tesmira_wine_tree)"

status=0
run() {  # title, dir, ctest args...
    local title="$1" dir="$2"; shift 2
    echo "== $title"
    ctest --test-dir "$dir" --output-on-failure "$@" || status=1
}
run "host unit tests (ASan, UBSan), the tree's style, the Wine scripts' own" build/host \
    -j "$(nproc)"
echo "== fuzzing the font-record reader and the folder box model"
scripts/fuzz.sh "${TESMIRA_FUZZ_SECONDS:-20}" || status=1
run "static checks of the 32-bit setup.exe and of the tree" build/win32 -L static
[ -n "${DISPLAY:-}" ] || tesmira_start_xvfb
echo "== Windows side under Wine: $(tesmira_describe_run "$repo/$wine_tree/setup.exe")"
[ "$(tesmira_pe_kind "$wine_tree/setup.exe")" = "PE32 i386" ] ||
    [ "$(tesmira_i386_support)" = none ] || { echo "the product is not a 32-bit PE"; exit 1; }
scripts/i386-world.sh ctest --test-dir "$wine_tree" --output-on-failure -L wine -j 4 || status=1
exit $status
