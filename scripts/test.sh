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
ctest --test-dir build/test --output-on-failure -j"$(nproc)"

# The fuzz targets, each for a bounded time (INKVALE_FUZZ_SECONDS, default 60), in a clang build
# of their own.
cmake -S . -B build/fuzz -DINKVALE_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DINKVALE_FUZZ_SECONDS="${INKVALE_FUZZ_SECONDS:-60}" >/dev/null
cmake --build build/fuzz --target fuzz_targets -j"$(nproc)"
ctest --test-dir build/fuzz -L fuzz --output-on-failure -j"$(nproc)"
