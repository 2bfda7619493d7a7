#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build test gui
# The benchmarks are built too (not run), so that a change that breaks one is caught here.
bash scripts/build.sh -DOSTREL_BUILD_TESTS=ON -DOSTREL_BUILD_BENCH=ON "$@"
ctest --test-dir "${OSTREL_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 900
