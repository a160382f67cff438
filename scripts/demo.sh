#!/usr/bin/env bash
# Builds what is missing and runs the demo in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target example_native
exec ./build/examples/example_native
