#!/usr/bin/env bash
# Remakes the README's row of screenshots (docs/*.png): plays the road of a tattoo headless at
# 270 x 480 (the game lays itself out and draws at that size, so the pictures are sharp and
# small) and keeps four of its screenshots, then the road with its time-lapse for the popup
# half way through the replay. Usage: scripts/readme-shots.sh [BINARY]
# (default build/release/app/inkvale, else build/test/app/inkvale).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-}
if [ -z "$bin" ]; then
  for b in build/release/app/inkvale build/test/app/inkvale; do
    if [ -x "$b" ]; then bin=$b; break; fi
  done
fi
[ -n "$bin" ] || { echo "readme-shots.sh: build the game first (scripts/play.sh)" >&2; exit 1; }
bin=$(realpath "$bin")
road=$(realpath tests/scene/road.txt)
timelapse=$(realpath tests/scene/timelapse.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shots" docs
(cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$bin" --headless --size 270x480 --seed 5 \
  --now 2024-05-01T14:03:59 --data-dir data --script "$road" >/dev/null 2>"$work/log.txt") ||
  { cat "$work/log.txt" >&2; exit 1; }
cp "$work/shots/02-menu.png" docs/menu.png
cp "$work/shots/03-selection.png" docs/selection.png
cp "$work/shots/11-inked.png" docs/studio.png
cp "$work/shots/14-final.png" docs/final.png
rm -rf "$work/data"
(cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$bin" --headless --size 270x480 --seed 5 \
  --now 2024-05-01T14:03:59 --data-dir data --script "$timelapse" >/dev/null 2>"$work/log.txt") ||
  { cat "$work/log.txt" >&2; exit 1; }
cp "$work/shots/timelapse-half.png" docs/timelapse.png
echo "docs/menu.png docs/selection.png docs/studio.png docs/final.png docs/timelapse.png"
