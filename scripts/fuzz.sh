#!/usr/bin/env bash
# Fuzzes the font-record reader and the folder box's editing model with libFuzzer for a bounded
# time each (default 20 s). Crashes found earlier are kept in tests/fuzz/crashes/<target>/ and
# replayed first, so each stays a test case; a new crash is saved there and fails the run.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
seconds="${1:-20}"
[ -f build/fuzz/CMakeCache.txt ] ||
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -DTESMIRA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(nproc)" >/dev/null
status=0
for target in font_record_fuzz restricted_edit_fuzz; do
    crashes="tests/fuzz/crashes/$target"
    corpus="build/fuzz/corpus/$target"
    mkdir -p "$crashes" "$corpus"
    if compgen -G "$crashes/*" >/dev/null; then
        build/fuzz/tests/fuzz/$target "$crashes"/* >/dev/null 2>&1 || { echo "$target: a kept crash fails again"; status=1; }
    fi
    if build/fuzz/tests/fuzz/$target -max_total_time="$seconds" -artifact_prefix="$crashes/" \
        "$corpus" >"build/fuzz/$target.log" 2>&1; then
        echo "$target: $(grep -o 'Done [0-9]* runs' "build/fuzz/$target.log" | tail -1) in ${seconds}s, no crash"
    else
        echo "$target: crash kept in $crashes"; tail -20 "build/fuzz/$target.log"; status=1
    fi
done
exit $status
