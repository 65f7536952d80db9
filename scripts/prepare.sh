#!/usr/bin/env bash
# What the run and test commands do first: install what is needed (unless
# TESMIRA_SKIP_INSTALL=1), build the three trees, and make the Wine prefix.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ "${TESMIRA_SKIP_INSTALL:-}" = 1 ] || "$here/install-deps.sh"
"$here/build.sh"
"$here/wine-prefix.sh"
