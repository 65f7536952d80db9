#!/usr/bin/env bash
# Installs what is needed, builds, and starts the wizard under Wine on $DISPLAY. With no
# display it walks the wizard under Xvfb the way a user would, into a temporary folder, and
# leaves a screenshot of each page in build/walk/.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
source scripts/wine-env.sh
[ "${TESMIRA_SKIP_INSTALL:-}" = 1 ] || scripts/install-deps.sh
scripts/build.sh
scripts/wine-prefix.sh
tree=build/win64
tesmira_can_run_i386 && tree=build/win32
setup="$tree/platform/win32/setup.exe"
if [ -n "${DISPLAY:-}" ]; then
    exec scripts/wine-run.sh "$setup"
fi
exec scripts/walk-wizard.sh "$setup" build/walk
