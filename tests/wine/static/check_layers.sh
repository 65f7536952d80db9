#!/usr/bin/env bash
# The layers of the source tree point one way: platform/ is a library that knows no program,
# wizard/ knows neither the installation nor the program, install/ knows the wizard but not the
# program, and neither of the two includes windows.h or the Win32 side of the toolkit.
# Usage: check_layers.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/check-kit.sh"
cd "$1" || exit 2

# folder, then what no file under it may include
rules=(
    "platform  wizard/ install/ program/"
    "wizard    install/ program/ platform/win32/ windows.h"
    "install   program/ platform/win32/ windows.h"
)
for rule in "${rules[@]}"; do
    read -r folder forbidden <<<"$rule"
    for target in $forbidden; do
        hits="$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]${target//./\\.}" \
                --include='*.h' --include='*.cpp' "$folder")"
        if [ -z "$hits" ]; then
            pass "$folder/ does not include $target"
        else
            fail "$folder/ includes $target"
            echo "$hits" | sed 's/^/  /'
        fi
    done
done
summary
