#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: run.sh TARGET WORK_DIR SEED_DIR SECONDS
# New inputs go to WORK_DIR (a crash leaves its input there as crash-*); the committed seeds in
# SEED_DIR are only read.
set -euo pipefail
target=$1 work=$2 seeds=$3 seconds=$4
mkdir -p "$work"
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  "$work" "$seeds"
