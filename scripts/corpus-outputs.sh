#!/usr/bin/env bash
# Writes what ostrel-convert prints (and its exit status) for every real-world sample file, with
# and without --strict, one file per run in OUT_DIR. Run it with the program before and after a
# change and compare the two folders (diff -r) to see every output the change moved.
# Usage: scripts/corpus-outputs.sh OSTREL_CONVERT OUT_DIR [CORPUS_DIR]
set -euo pipefail
program=$1
out=$2
corpus=${3:-$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus}
mkdir -p "$out"
count=0
while IFS= read -r -d '' file; do
  name=$(printf '%s' "${file#"$corpus"/}" | tr '/' '_')
  for mode in default strict; do
    options=()
    [ "$mode" = strict ] && options=(--strict)
    status=0
    timeout 60 "$program" "${options[@]}" -- "$file" >"$out/$name.$mode" 2>&1 || status=$?
    echo "exit $status" >>"$out/$name.$mode"
  done
  count=$((count + 1))
done < <(find "$corpus" -type f ! -name INDEX.tsv ! -name README.md -print0 | sort -z)
echo "$count files, $((count * 2)) outputs in $out"
