#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: run.sh TARGET WORK_DIR SEED_DIR SECONDS
# New inputs go to WORK_DIR (a crash leaves its input there as crash-*); the committed seeds in
# SEED_DIR are only read. The target's scratch folders go to WORK_DIR/tmp, which must be empty
# again when it ends: a target that leaves files in the temporary folder fails.
set -euo pipefail
target=$1 work=$2 seeds=$3 seconds=$4
mkdir -p "$work/tmp"
cd "$work"
rm -rf tmp/*
TMPDIR="$work/tmp" "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 "$work" "$seeds"
left=$(ls -A tmp)
if [ -n "$left" ]; then
  echo "fuzz: $(basename "$target") left in the temporary folder: $left" >&2
  exit 1
fi
