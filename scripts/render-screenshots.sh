#!/usr/bin/env bash
# Renders the window offscreen to PNG files, at the starting size (1040x715) and the minimum
# size (830x600), in a light and a dark palette: empty, reading, loaded (with failed files and
# warnings open), qbo-fields (a QBO export with fields to fix) and sharing.
# Usage: scripts/render-screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${OSTREL_BUILD_DIR:-build}
out=${1:-/tmp/ostrel-screenshots}
mkdir -p "$out"
cmake -S . -B "$build_dir" -G Ninja -DOSTREL_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" --target test_gui -j "$(nproc)"
OSTREL_SCREENSHOT_DIR="$(cd "$out" && pwd)" QT_QPA_PLATFORM=offscreen \
  "$build_dir/bin/test_gui" --gtest_filter='WindowTest.RendersScreenshots'
ls -1 "$out"/*.png
