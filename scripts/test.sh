#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build test gui
bash scripts/build.sh -DOSTREL_BUILD_TESTS=ON "$@"
ctest --test-dir "${OSTREL_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 900
