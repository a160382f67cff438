#!/usr/bin/env bash
# Builds what is missing and runs the demo application in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DVELLUM_BENCH=ON -DVELLUM_PYTHON=ON >/dev/null
cmake --build build -j "$(nproc)" --target vellum_python
PYTHONPATH="$(pwd)/build/python${PYTHONPATH:+:$PYTHONPATH}" exec python3 examples/demo.py
