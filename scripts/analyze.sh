#!/usr/bin/env bash
# Static analysis of the program's own sources: clang-format (style),
# cppcheck and clang-tidy (faults), each with its checked-in configuration.
# Usage: scripts/analyze.sh [build-dir-with-compile_commands.json]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "== clang-format"
git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run -Werror

[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
sources=$(git ls-files 'src/*.cpp')
# The page's module is built for WebAssembly in a build of its own: cppcheck reads it here.
web_sources=$(git ls-files 'web/*.cpp')

echo "== cppcheck"
cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ \
  --enable=warning,performance,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=unknownMacro \
  -I include -I src/engine -I src/cli -I src/window -I web/module $sources $web_sources

echo "== clang-tidy"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\n' $sources | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1; then
  grep -vE '^[0-9]+ warnings? generated|^Suppressed|^Use -header-filter' "$log" >&2
  exit 1
fi
echo "static analysis clean"
