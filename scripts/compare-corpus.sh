#!/usr/bin/env bash
# Imports every real-world sample file with two builds of ostrel-convert, with and without
# --strict (through corpus-outputs.sh), and lists the outputs that differ: the check that a change
# moved only what it meant to. Usage: scripts/compare-corpus.sh OLD_CONVERT NEW_CONVERT [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${3:-/tmp/ostrel-corpus-compare}
rm -rf "$out"
bash "$here/corpus-outputs.sh" "$1" "$out/old" >/dev/null
bash "$here/corpus-outputs.sh" "$2" "$out/new" >/dev/null
total=$(find "$out/old" -type f | wc -l)
differ=$( (diff -rq "$out/old" "$out/new" || true) | tee /dev/stderr | wc -l)
echo "$total outputs compared, $differ differ; both sets are in $out/old and $out/new"
