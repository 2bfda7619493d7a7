#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and runs each for a
# fixed budget: scripts/fuzz.sh [seconds per target] [target names...]
# New crashes are written to build-fuzz/findings/<target>/; keep a fixed one as a regression
# input in fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
bash scripts/install-deps.sh build fuzz
export OSTREL_BUILD_DIR=build-fuzz
CC=clang CXX=clang++ bash scripts/build.sh -DOSTREL_BUILD_FUZZ=ON -DOSTREL_BUILD_TESTS=OFF -DOSTREL_BUILD_GUI=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The real statements the build was configured with (empty or absent: no corpus seeds).
corpus=$(sed -n 's/^OSTREL_CORPUS_DIR:PATH=//p' build-fuzz/CMakeCache.txt)

# Seeds for fuzz_values: the fields of the real CSV statements that hold a digit (quoted fields
# whole, so "1,234.56" stays one), one for each shape (digits and letters alike), so the forms
# banks write amounts and dates in are all there to start from.
seed_values() {
  local out=$1
  local files=("$corpus"/csv/*.csv)
  rm -rf "$out" && mkdir -p "$out"
  [[ -f "${files[0]}" ]] || return 0
  awk -v out="$out" '
    {
      for (i = 1; i <= NF; i++) {
        field = $i
        if (length(field) > 40 || field !~ /[0-9]/) continue
        shape = field
        gsub(/[0-9]/, "9", shape)
        gsub(/[A-Za-z]/, "a", shape)
        if (shape in seen) continue
        seen[shape] = 1
        printf "%s", field > (out "/" ++count)
        close(out "/" count)
      }
    }' FS='\n' <(grep -aoh '"[^"]*"' "${files[@]}" | tr -d '"\r') \
       FS='[,;\t|]' <(cat "${files[@]}" | tr -d '\r"')
}

status=0
while read -r name regressions seeds; do
  [[ -n "$name" ]] || continue
  if (($# > 0)) && [[ " $* " != *" $name "* ]]; then continue; fi
  work=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  mkdir -p "$work" "$findings"
  existing=()
  for dir in $regressions $seeds; do [[ -d "$dir" ]] && existing+=("$dir"); done
  if [[ $name == pdf_text ]]; then
    rm -rf build-fuzz/seeds/pdf_text
    build-fuzz/bin/pdf_text_seeds build-fuzz/seeds/pdf_text "$corpus"/pdf/*.pdf
    existing+=(build-fuzz/seeds/pdf_text)
  fi
  if [[ $name == intake ]]; then
    # The same files again, each named with its own extension, so every reader gets its own.
    rm -rf build-fuzz/seeds/intake
    build-fuzz/bin/intake_seeds build-fuzz/seeds/intake $seeds
    existing+=(build-fuzz/seeds/intake)
  fi
  if [[ $name == values ]]; then
    seed_values build-fuzz/seeds/values
    existing+=(build-fuzz/seeds/values)
  fi
  # Real statement PDFs run to a few hundred KB; text formats stay far below 64 KB. The intake
  # takes inputs up to 4 MiB, so that faults that grow with the size of a file (quadratic
  # readings, memory per line) show as timeouts or memory findings there.
  max_len=65536
  [[ $name == pdf ]] && max_len=524288
  [[ $name == intake ]] && max_len=4194304
  echo "== fuzz_$name for ${seconds}s"
  if ! build-fuzz/bin/fuzz_$name "$work" "${existing[@]}" -max_total_time="$seconds" -max_len=$max_len \
      -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1 2>build-fuzz/fuzz_$name.log; then
    echo "fuzz_$name found a problem:"; tail -40 build-fuzz/fuzz_$name.log; status=1
  else
    grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' build-fuzz/fuzz_$name.log | tail -2
  fi
done < build-fuzz/fuzz_targets.txt
exit $status
