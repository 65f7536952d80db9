#!/usr/bin/env bash
# Builds the three trees: build/host (logic and unit tests, ASan+UBSan), build/win32 (the
# product, 32-bit setup.exe) and build/win64 (the same program as a 64-bit twin, which is what
# runs under Wine on machines that cannot execute 32-bit x86 code).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
jobs="$(nproc)"
configure() {  # dir, extra args...
    local dir="$1"; shift
    [ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
configure build/host
configure build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel
configure build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
for dir in build/host build/win32 build/win64; do
    cmake --build "$dir" -j "$jobs"
done
