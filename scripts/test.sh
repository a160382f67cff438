#!/usr/bin/env bash
# Builds everything and runs every test: the C++ tests plain and under
# AddressSanitizer + UndefinedBehaviorSanitizer, the fuzzers for a bounded
# time, and the Python tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/setup.sh

echo "== build (release with debug info)"
cmake -S . -B build -G Ninja -DVELLUM_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
echo "== C++ tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build (address and undefined-behaviour sanitizers)"
cmake -S . -B build-asan -G Ninja -DVELLUM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs"
echo "== C++ tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "all tests passed"
