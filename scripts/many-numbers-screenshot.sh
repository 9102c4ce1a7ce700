#!/usr/bin/env bash
# Every picture of Many numbers in the README, from real files: the window's
# under a virtual X display, opened as a person would from a terminal
# (tavolix-inspector --buffer FILE), and the page's (web/tools/numbers_screenshots.mjs,
# when the build has the page and node is there). The files: a real model's
# safetensors file (sentence-transformers/all-MiniLM-L6-v2, fetched with the
# venv's huggingface_hub) with its Quantise page, and a GGUF file of its
# numbers in q8_0, q4_0 and float32 written by the venv's gguf package
# (scripts/many-numbers-gguf.py).
# Usage: scripts/many-numbers-screenshot.sh [build-dir] [rows.png] [quantize.png] [gguf.png]
# (the page's pictures go to docs/ only when the window's do: no paths given)
# The window starts with its default size and choices: its remembered
# settings are kept in a temporary folder, not yours.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
rows=${2:-docs/many-numbers.png}
quantize=${3:-docs/many-numbers-quantize.png}
gguf_shot=${4:-docs/many-numbers-gguf.png}
page=$build/web/tavolix.html
python=${TAVOLIX_TEST_PYTHON:-.venv/bin/python}
[ -x "$python" ] || python=python3
mkdir -p "$(dirname "$rows")" "$(dirname "$quantize")" "$(dirname "$gguf_shot")"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xvfb xdotool imagemagick" >&2; exit 2; }
done

model=$("$python" -c "from huggingface_hub import hf_hub_download
print(hf_hub_download('sentence-transformers/all-MiniLM-L6-v2', 'model.safetensors'))")
work=$(mktemp -d)
sample=$work/all-MiniLM-L6-v2-slice.gguf
"$python" scripts/many-numbers-gguf.py "$sample"

n=97
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=:$n
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp &
xvfb=$!
app=""
trap 'kill $app "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display XDG_CONFIG_HOME=$work/settings
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# shot FILE OUT [KEYS...]: one run of the program on FILE, the keys pressed, its window saved.
shot() {
  local file=$1 out=$2
  shift 2
  rm -rf "$work/settings"
  # Opened from its own folder, so that the window's first line names the file, not the folder.
  (cd "$(dirname "$file")" && exec "$build/src/app/tavolix-inspector" --buffer "$(basename "$file")") &
  app=$!
  win=$(xdotool search --sync --onlyvisible --name 'Many numbers$' | head -n1)
  sleep 1.5  # the first paint
  if [ $# -gt 0 ]; then
    xdotool windowfocus --sync "$win"
    xdotool key --delay 150 "$@"
    sleep "${MANY_NUMBERS_WAIT:-8}"  # the passes the keys started: a summary and a report of 11.7 million numbers
  fi
  import -window "$win" "$out"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
  echo "saved $out"
}

# The word embeddings, 30522 x 384 numbers, found by typing the start of
# their name in the tensor list (Alt+T); then the Quantise page (Alt+Q).
shot "$model" "$rows" alt+t e m b e d d i n g s period w
shot "$model" "$quantize" alt+t e m b e d d i n g s period w alt+q
# The GGUF file's q8_0 word embeddings, found by name, beside its metadata (Alt+M).
shot "$sample" "$gguf_shot" alt+t t o k e n underscore e m b d period alt+m

if [ $# -le 1 ] && [ -e "$page" ] && command -v node >/dev/null; then
  node web/tools/numbers_screenshots.mjs "$page" --readme "$model" "$sample" docs
else
  echo "the page's pictures not made (they need $page, node, and no paths given)" >&2
fi
