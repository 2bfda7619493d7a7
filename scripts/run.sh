#!/usr/bin/env bash
# Installs what is missing, builds Ostrel and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [[ -x build/bin/ostrel ]]; then
  exec build/bin/ostrel "$@"
fi
echo "Built build/bin/ostrel-convert; the window is not part of this build yet."
