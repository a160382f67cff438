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
cmake -S . -B build -G Ninja -DVELLUM_BENCH=ON -DVELLUM_PYTHON=ON -DVELLUM_PYTHON_UNITY=ON >/dev/null
cmake --build build -j "$jobs"
echo "== C++ tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build (address and undefined-behaviour sanitizers)"
cmake -S . -B build-asan -G Ninja -DVELLUM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs"
echo "== C++ tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== threaded tests under ThreadSanitizer"
# Only the programs that run the reader thread next to the main loop.
tsan_tests="test_tui test_input_reader test_terminal_device test_message_box test_debug_terminal test_input_flood"
cmake -S . -B build-tsan -G Ninja -DVELLUM_TSAN=ON -DVELLUM_EXAMPLES=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build build-tsan --target $tsan_tests -j "$jobs"
for t in $tsan_tests; do
    echo "-- $t"
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "build-tsan/tests/cpp/$t" --gtest_brief=1
done

echo "== fuzzers (bounded time each, address and undefined-behaviour sanitizers)"
if ls fuzz/fuzz_*.cpp >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELLUM_FUZZ=ON -DVELLUM_TESTS=OFF \
        -DVELLUM_EXAMPLES=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-fuzz -j "$jobs"
    for f in build-fuzz/fuzz/fuzz_*; do
        [ -x "$f" ] || continue
        name=$(basename "$f")
        echo "-- $name"
        mkdir -p "build-fuzz/corpus/$name"
        status=0
        "$f" -max_total_time="${VELLUM_FUZZ_SECONDS:-20}" -print_final_stats=1 \
            -artifact_prefix="build-fuzz/$name-" "build-fuzz/corpus/$name" \
            >"build-fuzz/$name.log" 2>&1 || status=$?
        grep -E "stat::number_of_executed_units" "build-fuzz/$name.log" || true
        if [ "$status" -ne 0 ]; then
            tail -n 60 "build-fuzz/$name.log"
            echo "$name failed (exit status $status); the input is saved as build-fuzz/$name-*"
            exit 1
        fi
    done
fi

echo "== Python tests"
export VELLUM_BUILD_DIR="$root/build"
python3 -m pytest -q tests/python

echo "== Python module under address and undefined-behaviour sanitizers: ownership and lifetime tests"
cmake -S . -B build-python-asan -G Ninja -DVELLUM_PYTHON=ON -DVELLUM_PYTHON_UNITY=ON -DVELLUM_SANITIZE=ON \
    -DVELLUM_TESTS=OFF -DVELLUM_EXAMPLES=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-python-asan --target vellum_python -j "$jobs"
# The interpreter is not built with the sanitizer, so its runtime is preloaded,
# with the C++ runtime whose exception entry points it intercepts; Python's own
# allocations are not tracked for leaks.
VELLUM_BUILD_DIR="$root/build-python-asan" \
    LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)" \
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    python3 -m pytest -q -p no:cacheprovider tests/python/test_lifetime.py \
    tests/python/test_trampolines.py tests/python/test_event_loop.py \
    tests/python/test_reentry.py tests/python/test_hostile_text.py

echo "all tests passed"
