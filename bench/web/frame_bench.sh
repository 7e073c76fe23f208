#!/usr/bin/env bash
# The page's frame work time against the native game's, on the same road (tests/web/road.txt)
# at the same seed, clock and pixel size: the page in headless chromium (its --frame-stats line
# from the console, the scene's step from input to drawing, as native), the native game
# headless in the same process run right after. Prints "ratio web-frame-p95-vs-native X": the
# page's 95th-percentile frame over the native one (below 3 is the goal on a phone-sized page).
#
#   bench/web/frame_bench.sh [NATIVE_BINARY]     (default build/release/app/inkvale)
# Needs the page built (scripts/web.sh --build) and a native Release build. Runs from any folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
native=${1:-$root/build/release/app/inkvale}
[ -x "$native" ] || { echo "frame_bench: no native game at $native" >&2; exit 1; }
out=$(/usr/bin/python3 "$root/tests/web/browser_test.py" --page "$root/build/web" \
  --native "$native" --size 443x960@2 --frame-stats)
echo "$out"
web=$(sed -n 's/.*page frame-stats:.* p95_ms=\([0-9.]*\).*/\1/p' <<<"$out" | tail -1)
[ -n "$web" ] || { echo "frame_bench: the page printed no frame-stats line" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line=$(cd "$work" && "$native" --headless --frame-stats --seed 5 --now 2024-05-01T14:03:59 \
  --ads none --size 886x1920 --data-dir data --script "$root/tests/web/road.txt" | grep frame-stats)
echo "native $line"
nat=$(sed -n 's/.* p95_ms=\([0-9.]*\).*/\1/p' <<<"$line")
awk -v w="$web" -v n="$nat" 'BEGIN { printf "ratio web-frame-p95-vs-native %.2f\n", w / n }'
