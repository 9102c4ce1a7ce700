#!/usr/bin/env bash
# Builds both programs and starts the Tavolix window.
# On a machine without a display, run it as: xvfb-run scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel
exec build/src/app/tavolix
