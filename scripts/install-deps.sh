#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, but only the
# ones that are missing, so a machine that has them all is left alone; and
# generates the comma-separator locale that the test suite runs under.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev fonts-liberation2
  libgtest-dev libgmock-dev nlohmann-json3-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck
  locales nasm
  g++-aarch64-linux-gnu qemu-user googletest
)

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

if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  echo "Generating the pl_PL.UTF-8 locale"
  $sudo localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi
