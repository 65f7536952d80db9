#!/usr/bin/env bash
# Installs what is needed, builds, and starts the wizard under Wine on $DISPLAY. With no
# display it walks the wizard under Xvfb the way a user would, into a temporary folder, and
# leaves a screenshot of each page in build/walk/.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
scripts/prepare.sh
source scripts/wine-env.sh  # once Wine is installed: it asks how 32-bit programs run
setup="$(tesmira_wine_tree)/setup.exe"
tesmira_describe_run "$repo/$setup"
if [ -n "${DISPLAY:-}" ]; then
    exec scripts/wine-run.sh "$setup"
fi
exec scripts/walk-wizard.sh "$setup" build/walk
