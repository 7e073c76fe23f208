#!/usr/bin/env bash
# Sets up, builds (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DINKVALE_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j"$(nproc)" -LE web

# The page in a real browser: the web build (its libraries cross-built once into a cache outside
# the checkout, the assets from this build's tools), then the browser test against this build's
# game.
INKVALE_NATIVE_BUILD=build/test scripts/web.sh --build
ctest --test-dir build/test --output-on-failure -L web

# Every benchmark once, briefly, with its pixel checks, in a Release build of its own and from an
# empty folder outside the checkout, so that a benchmark that no longer runs fails here.
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DINKVALE_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j"$(nproc)"
bench_dir=$(mktemp -d) bench_log=$(mktemp)
for b in $(find "$PWD/build/bench/bench" -type f -executable -name '*_bench' | sort); do
  echo "brief run: ${b##*/}"
  (cd "$bench_dir" && "$b" --benchmark_min_time=0.01 --benchmark_repetitions=1) >"$bench_log" 2>&1 ||
    { cat "$bench_log"; echo "${b##*/} failed" >&2; exit 1; }
done
rm -rf "$bench_dir" "$bench_log"
# The figure table's script, one brief pass, only to keep it working (its figures mean nothing).
scripts/frame-figures.sh --bin build/bench/app/inkvale --runs 1 --monkey-frames 60 >/dev/null

# The fuzz targets, each for a bounded time (INKVALE_FUZZ_SECONDS, default 60), in a clang build
# of their own.
cmake -S . -B build/fuzz -DINKVALE_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DINKVALE_FUZZ_SECONDS="${INKVALE_FUZZ_SECONDS:-60}" >/dev/null
cmake --build build/fuzz --target fuzz_targets -j"$(nproc)"
ctest --test-dir build/fuzz -L fuzz --output-on-failure -j"$(nproc)"
