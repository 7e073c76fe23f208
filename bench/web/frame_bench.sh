#!/usr/bin/env bash
# The page's frame work time against the native game's, on the same road (tests/web/road.txt)
# at the same seed, clock and pixel size: the page in headless chromium (its --frame-stats line
# from the console at the end of the road, the scene's step from input to drawing, as native),
# the native game headless right after it. Prints "ratio web-frame-p95-vs-native X": the median
# over the runs of the page's 95th-percentile frame, over the median of the native one's (below
# 3 is the goal on a phone-sized page). Each run of either side is given ten minutes, so a
# loaded machine makes a run slow, not a hang; a run that fails is left out and said so.
#
#   bench/web/frame_bench.sh [NATIVE_BINARY]     (default build/release/app/inkvale)
#   INKVALE_WEB_BENCH_RUNS=N                     runs of each side (default 3)
# Needs the page built (scripts/web.sh --build) and a native Release build. Runs from any folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
native=${1:-$root/build/release/app/inkvale}
runs=${INKVALE_WEB_BENCH_RUNS:-3}
[ -x "$native" ] || { echo "frame_bench: no native game at $native" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
p95() { sed -n 's/.* p95_ms=\([0-9.]*\).*/\1/p' | tail -1; }
web=() nat=()
for ((i = 1; i <= runs; i++)); do
  if out=$(timeout 900 /usr/bin/python3 "$root/tests/web/browser_test.py" --page "$root/build/web" \
      --native "$native" --size 443x960@2 --frame-stats 2>&1); then
    line=$(grep "page frame-stats:" <<<"$out" || true)
    [ -n "$line" ] && { echo "run $i $line"; web+=("$(p95 <<<"$line")"); }
  else
    echo "frame_bench: run $i of the page failed: $(tail -3 <<<"$out")" >&2
  fi
  rm -rf "$work/data"
  if line=$(cd "$work" && timeout 600 "$native" --headless --frame-stats --seed 5 \
      --now 2024-05-01T14:03:59 --ads none --size 886x1920 --data-dir data \
      --script "$root/tests/web/road.txt" 2>/dev/null | grep frame-stats); then
    echo "run $i native $line"
    nat+=("$(p95 <<<"$line")")
  else
    echo "frame_bench: run $i of the native game failed or timed out" >&2
  fi
done
[ ${#web[@]} -gt 0 ] && [ ${#nat[@]} -gt 0 ] || { echo "frame_bench: no figures" >&2; exit 1; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
w=$(median "${web[@]}") n=$(median "${nat[@]}")
echo "page p95 ${web[*]} ms (median $w), native p95 ${nat[*]} ms (median $n)"
awk -v w="$w" -v n="$n" 'BEGIN { printf "ratio web-frame-p95-vs-native %.2f\n", w / n }'
