#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang and runs each for a while.
# Usage: scripts/fuzz.sh [seconds-per-target] [build-dir]
# New inputs that raise coverage go to build-dir/corpus/<target>; the
# checked-in corpus (fuzz/corpus) is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVOLIX_FUZZ=ON -DTAVOLIX_BUILD_TESTS=OFF -DTAVOLIX_BUILD_WINDOW=OFF >/dev/null
cmake --build "$build" --parallel

status=0
# Every target the build made (fuzz/CMakeLists.txt lists them).
for program in "$build"/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  target=${program##*/fuzz_}
  corpus="$build/corpus/$target"
  log="$build/fuzz-$target.log"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${seconds}s"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
       -artifact_prefix="$build/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E 'DONE|stat::number_of_executed_units' "$log" || true
  else
    echo "fuzz_$target FAILED (log: $log):" >&2
    grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" >&2 || tail -n 20 "$log" >&2
    status=1
  fi
done
exit $status
