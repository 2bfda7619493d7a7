#!/usr/bin/env bash
# Installs what is missing, builds Ostrel and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build gui
bash scripts/build.sh
exec build/bin/ostrel "$@"
