#!/usr/bin/env bash
# Builds the browser page -- the engine compiled to WebAssembly, inlined with
# the page into one file, build-web/web/tavolix.html -- and serves it on
# localhost for a look. The file also works opened straight from the disk.
# Usage: scripts/web.sh [PORT]      (default 8080; --build-only: no server)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh web
cmake -S . -B build-web -G Ninja -DTAVOLIX_BUILD_WEB=ON -DTAVOLIX_BUILD_CLI=OFF -DTAVOLIX_BUILD_WINDOW=OFF \
  -DTAVOLIX_BUILD_TESTS=OFF -DTAVOLIX_INSTALL=OFF >/dev/null
cmake --build build-web --target web_page
[ "${1:-}" = "--build-only" ] && exit 0
exec node web/tools/serve.mjs build-web/web/tavolix.html "${1:-8080}"
