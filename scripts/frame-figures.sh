#!/usr/bin/env bash
# The figures of whole runs, from --frame-stats: peak resident memory, the p95 frame and the
# largest frame after the first, for the road at 540 x 960 and 1080 x 1920 and the monkey (three
# seeds at 540 x 960, one at 1080 x 1920), each run a few times. Prints one line a run and a
# markdown table of the medians. Measure on the release binary on an idle machine; --pin runs
# every game on one core (taskset), as a cheap phone's one busy core would.
#
#   scripts/frame-figures.sh [--bin PATH] [--runs N] [--monkey-frames N] [--pin]
#
# Defaults: build/release/app/inkvale, 3 runs, 20000 monkey frames. CI plays it briefly on the
# debug binary (one run, a few hundred frames) only to keep it working; its figures mean nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/release/app/inkvale
runs=3
frames=20000
pin=()
usage() { echo "usage: $0 [--bin PATH] [--runs N] [--monkey-frames N] [--pin]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --bin) [ $# -ge 2 ] || usage; bin=$2; shift 2 ;;
    --runs) [ $# -ge 2 ] || usage; runs=$2; shift 2 ;;
    --monkey-frames) [ $# -ge 2 ] || usage; frames=$2; shift 2 ;;
    --pin) pin=(taskset -c 0); shift ;;
    *) usage ;;
  esac
done
[[ $runs =~ ^[1-9][0-9]*$ && $frames =~ ^[1-9][0-9]*$ ]] || usage
[ -x "$bin" ] || { echo "$0: no game binary at $bin (build it, or name it with --bin)" >&2; exit 2; }
bin=$(realpath "$bin")
road=$root/tests/scene/road.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$2"; }
median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

table=()
# figure LABEL ARGS...: runs the game $runs times with ARGS, each on a fresh data folder.
figure() {
  local label=$1
  shift
  local rss=() p95=() big=()
  for ((r = 1; r <= runs; r++)); do
    local dir=$work/run
    rm -rf "$dir" && mkdir -p "$dir/shots"  # the road writes its screenshots there
    local line
    # The game's log goes beside the run, shown only when the run fails.
    line=$(cd "$dir" && SDL_AUDIODRIVER=dummy "${pin[@]}" "$bin" --headless --frame-stats \
      --data-dir "$dir/data" "$@" 2>"$work/log.txt" | grep '^frame-stats:') || {
      tail -20 "$work/log.txt" >&2
      echo "$0: $label: the run failed" >&2
      exit 1
    }
    echo "$label, run $r: $line"
    rss+=("$(field peak_rss_mb "$line")")
    p95+=("$(field p95_ms "$line")")
    big+=("$(field max_after_first_ms "$line")")
  done
  table+=("| $label | $(printf '%s\n' "${rss[@]}" | median) MiB | $(printf '%s\n' "${p95[@]}" |
    median) ms | $(printf '%s\n' "${big[@]}" | median) ms |")
}

for size in 540x960 1080x1920; do
  figure "the road at ${size/x/ x }" --size "$size" --seed 5 --now 2024-05-01T14:03:59 \
    --script "$road"
done
for seed in 4242 7 99; do
  figure "monkey $seed, $frames frames, 540 x 960" --monkey "$seed" --frames "$frames"
done
figure "monkey 4242, $frames frames, 1080 x 1920" --monkey 4242 --frames "$frames" --size 1080x1920

echo
echo "medians of $runs run(s):"
echo
echo "| run | peak RSS | p95 frame | largest frame after frame 1 |"
echo "| --- | --- | --- | --- |"
printf '%s\n' "${table[@]}"
