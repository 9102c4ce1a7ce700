#!/usr/bin/env bash
# Builds everything and runs every test and check:
#   1. style, cppcheck and clang-tidy             (scripts/analyze.sh)
#   2. the test suite                             (GCC, RelWithDebInfo), with the
#      browser page built to WebAssembly and its tests in headless Chromium
#   3. the test suite again under a comma locale  (pl_PL.UTF-8; not the page's)
#   4. the test suite with ASan and UBSan (and the portable 128-bit route)
#   5. the engine's tests cross-built for ARM64 and run under qemu
#   6. the engine's tests and tavolix-cli cross-built for Windows, run under wine
#   7. every fuzz target for a short while        (scripts/fuzz.sh)
# Usage: scripts/test.sh [--quick]   (--quick: step 2 only)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
[ "${1:-}" = "--quick" ] && quick=true

export QT_QPA_PLATFORM=offscreen
stage() { printf '\n===== %s\n' "$*"; }

# Runs ctest and adds its count of passed tests to the total.
passed=0
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" --output-on-failure --parallel 2 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)))
  rm -f "$log"
  return "$status"
}

scripts/install-deps.sh

stage "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTAVOLIX_BUILD_TESTS=ON \
  -DTAVOLIX_BUILD_BENCH=ON -DTAVOLIX_BUILD_WEB=ON >/dev/null
cmake --build build --parallel

stage "tests"
run_ctest --test-dir build
if $quick; then echo "$passed passed, 0 failed"; exit 0; fi

stage "static analysis"
scripts/analyze.sh build

stage "tests under a comma locale (pl_PL.UTF-8)"
# The page takes its separator from the browser's language, which its own tests set.
LC_ALL=pl_PL.UTF-8 LANG=pl_PL.UTF-8 run_ctest --test-dir build --label-exclude web

# This build also takes the portable 128-bit arithmetic, the route MSVC builds take.
stage "tests with AddressSanitizer and UndefinedBehaviorSanitizer, portable 128-bit arithmetic"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIX_SANITIZE=ON -DTAVOLIX_BUILD_BENCH=ON \
  -DTAVOLIX_PORTABLE_WIDE=ON >/dev/null
cmake --build build-sanitize --parallel
# Fewer random cases: the instrumented build is several times slower.
TAVOLIX_RANDOM_CASES=200000 run_ctest --test-dir build-sanitize

stage "engine tests on ARM64 (cross-compiled, run under qemu)"
cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIX_BUILD_WINDOW=OFF -DTAVOLIX_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-arm64 --parallel
run_ctest --test-dir build-arm64

stage "engine tests and tavolix-cli on Windows (mingw-w64, run under wine)"
# A prefix of the build's own, so that no user's wine setup is touched.
export WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIX_BUILD_WINDOW=OFF -DTAVOLIX_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-windows --parallel
run_ctest --test-dir build-windows
unset WINEPREFIX WINEDEBUG

stage "fuzzing, 20 s per target"
scripts/fuzz.sh 20 build-fuzz

stage "all tests and checks passed"
echo "$passed passed, 0 failed"
