#!/usr/bin/env bash
# The long runs of the oracle tests, outside CI: TAVOLIX_RANDOM_CASES random
# texts per format and direction (default a million) against GNU MPFR, and
# the time each test took. Usage: scripts/long-oracle.sh [build-dir] [cases] [ctest -R pattern]
#   scripts/long-oracle.sh build 1000000 NarrowFormats   the narrow formats only
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cases=${2:-1000000}
pattern=${3:-Oracle|NarrowFormats}
cmake --build "$build" --target oracle_tests >/dev/null
start=$(date +%s)
TAVOLIX_RANDOM_CASES=$cases ctest --test-dir "$build" -R "$pattern" --output-on-failure --timeout 0
echo "$cases cases per format and direction: $(( $(date +%s) - start )) s"
