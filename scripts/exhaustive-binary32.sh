#!/usr/bin/env bash
# Every binary32 pattern's shortest text (WriteShortestText) against
# std::to_chars, outside CI: 4.3 * 10^9 texts each way, a few minutes on a
# few threads. Usage: scripts/exhaustive-binary32.sh [build-dir] [threads]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
threads=${2:-$(nproc)}
cmake --build "$build" --target engine_tests >/dev/null
start=$(date +%s)
TAVOLIX_EXHAUSTIVE_BINARY32=1 TAVOLIX_TEST_THREADS=$threads \
  "$build/tests/engine_tests" --gtest_filter='WriteShortestText.EveryPatternOfBinary32WhenAsked'
echo "every binary32 pattern on $threads threads: $(( $(date +%s) - start )) s"
