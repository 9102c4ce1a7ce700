#!/usr/bin/env bash
# Starts the inspector under a virtual X display on a number, as a person
# would from a terminal, and saves a screenshot of its window; then the same
# with the dark palette (TAVOLIX_INSPECTOR_PALETTE=dark: the Fusion style with
# dark colours, which the program honours).
# Usage: scripts/inspector-screenshot.sh [build-dir] [format] [number] [light.png] [dark.png]
# The window starts with its default size and choices: its remembered
# settings are kept in a temporary folder, not yours. A dark.png of "-"
# saves the light picture only. Three variables change the picture:
#   INSPECTOR_SCREEN=1280x1024  the screen's size (default a common desktop's,
#                            1920x1080; the window takes at most 9/10 of it)
#   INSPECTOR_SIZE=800x600   the window resized to that, as a person drags it
#   INSPECTOR_KEYS="alt+a"   keys pressed in the window first (xdotool's
#                            names; alt+a shows the All formats page)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
format=${2-binary64}
number=${3-0.1}
light=${4:-docs/inspector.png}
dark=${5:-docs/inspector-dark.png}
mkdir -p "$(dirname "$light")" "$(dirname "$dark")"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xvfb xdotool imagemagick" >&2; exit 2; }
done

n=97
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=:$n
Xvfb "$display" -screen 0 ${INSPECTOR_SCREEN:-1920x1080}x24 -nolisten tcp &
xvfb=$!
app=""
settings=$(mktemp -d)
trap 'kill $app "$xvfb" 2>/dev/null || true; rm -rf "$settings"' EXIT
export DISPLAY=$display XDG_CONFIG_HOME=$settings
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# shot PALETTE OUT: one run of the program, its window saved.
shot() {
  rm -rf "${settings:?}"/*
  TAVOLIX_INSPECTOR_PALETTE=$1 "$build/src/app/tavolix-inspector" --format "$format" -- "$number" &
  app=$!
  win=$(xdotool search --sync --onlyvisible --name '^Tavolix inspector$' | head -n1)
  sleep 1  # the first paint, and the long texts of the slowest numbers
  if [ -n "${INSPECTOR_SIZE:-}" ]; then
    xdotool windowsize --sync "$win" "${INSPECTOR_SIZE%x*}" "${INSPECTOR_SIZE#*x}"
  fi
  if [ -n "${INSPECTOR_KEYS:-}" ]; then
    xdotool windowfocus --sync "$win"
    # shellcheck disable=SC2086 # one key name a word
    xdotool key --delay 100 $INSPECTOR_KEYS
  fi
  sleep 0.5  # laid out again
  import -window "$win" "$2"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
  echo "saved $2"
}
shot light "$light"
[ "$dark" = - ] || shot dark "$dark"
