#!/usr/bin/env bash
# Builds the programs and starts the command-line companion on an example.
# Extra arguments go to tavolix-cli, e.g.: scripts/run.sh dec 0.1 1e-5
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel
if [ $# -eq 0 ]; then set -- dec 0.1; fi
exec build/src/cli/tavolix-cli "$@"
