#!/usr/bin/env bash
# Installs the Debian packages that a task needs, but only the ones that are
# missing, so a machine that has them all is left alone.
# Usage: scripts/install-deps.sh [run|web|test]
#   run   building the two programs and opening the window (scripts/run.sh)
#   web   building the browser page (scripts/web.sh): clang-14's WebAssembly
#         libraries and Node.js
#   test  everything the test suite and its checks use (the default); also
#         generates the comma-separator locale that the suite runs under, and
#         installs the page tests' driver (web/package.json) into web/node_modules
set -euo pipefail
task=${1:-test}

packages=(g++ cmake ninja-build qt6-base-dev qt6-svg-dev fonts-liberation2)
# The page's module: clang-14 for wasm32-wasi with Debian's C and C++ libraries.
web_packages=(clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32)
# Node.js runs the page's build step and its tests; a machine may have its own.
command -v node >/dev/null && command -v npm >/dev/null || web_packages+=(nodejs npm)
if [ "$task" = web ]; then
  packages=(cmake ninja-build "${web_packages[@]}")
elif [ "$task" = test ]; then
  packages+=("${web_packages[@]}" chromium)
  packages+=(
    pkg-config libgtest-dev libgmock-dev nlohmann-json3-dev libbenchmark-dev libmpfr-dev
    clang libclang-rt-14-dev clang-tidy clang-format cppcheck
    locales nasm appstream desktop-file-utils python3 python3-venv xxd bsdextrautils gdb
    g++-aarch64-linux-gnu qemu-user googletest
    g++-mingw-w64-x86-64-posix wine wine64
  )
elif [ "$task" != run ]; then
  echo "usage: scripts/install-deps.sh [run|web|test]" >&2
  exit 2
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

[ "$task" = test ] || exit 0
# The browser tests' driver, playwright-core, at the version web/package-lock.json pins.
web="$(cd "$(dirname "$0")/../web" && pwd)"
if [ ! -d "$web/node_modules/playwright-core" ]; then
  echo "Installing the browser tests' driver (npm ci in web/)"
  (cd "$web" && npm ci --no-audit --no-fund)
fi
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  echo "Generating the pl_PL.UTF-8 locale"
  $sudo localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi
# The test-only Python packages (tests/python-requirements.txt), in a venv of
# the repository's own, so that no system Python is changed.
top="$(cd "$(dirname "$0")/.." && pwd)"
requirements="$top/tests/python-requirements.txt"
if ! cmp -s "$requirements" "$top/.venv/installed-requirements.txt" 2>/dev/null; then
  echo "Installing the test-only Python packages into .venv"
  python3 -m venv "$top/.venv"
  "$top/.venv/bin/pip" install -q --disable-pip-version-check -r "$requirements"
  cp "$requirements" "$top/.venv/installed-requirements.txt"
fi
