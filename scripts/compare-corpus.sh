#!/usr/bin/env bash
# Imports every file of the real-world corpus with two builds of ostrel-convert, with and without
# --strict, and lists the files whose JSON differs: the check that a change moved only what it
# meant to. Usage: compare-corpus.sh OLD_CONVERT NEW_CONVERT [OUT_FOLDER] [-- extra arguments]
set -uo pipefail
old=$1 new=$2 out=${3:-/tmp/ostrel-corpus-compare}
shift $(( $# >= 3 ? 3 : 2 ))
[[ ${1:-} == -- ]] && shift
corpus=${OSTREL_CORPUS_DIR:-$(dirname "$0")/../../shared/corpus}
rm -rf "$out" && mkdir -p "$out"
compared=0 differ=0
while IFS= read -r -d '' file; do
    name=${file#"$corpus"/}
    for mode in default strict; do
        flags=("$@")
        [[ $mode == strict ]] && flags+=(--strict)
        a=$("$old" "${flags[@]}" "$file" 2>&1)
        b=$("$new" "${flags[@]}" "$file" 2>&1)
        compared=$((compared + 1))
        if [[ "$a" != "$b" ]]; then
            differ=$((differ + 1))
            stem="$out/${name//\//__}.$mode"
            printf '%s\n' "$a" >"$stem.old"
            printf '%s\n' "$b" >"$stem.new"
            echo "differs ($mode): $name"
        fi
    done
done < <(find "$corpus" -type f ! -name INDEX.tsv ! -name README.md -print0 | sort -z)
echo "$compared imports compared, $differ differ; outputs in $out"
