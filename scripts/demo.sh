#!/usr/bin/env bash
# Builds what is missing and runs the demo application in this terminal.
#
# Only the Python module is built, with the wheel's settings (optimised, no
# debug information, the bindings as two combined units, no tests, examples or
# benchmarks), in a build directory of its own so the test command's build
# keeps its own settings; set-up installs only what that build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh demo
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_PYTHON=ON -DVELLUM_PYTHON_UNITY=ON \
    -DVELLUM_TESTS=OFF -DVELLUM_EXAMPLES=OFF -DVELLUM_BENCH=OFF >/dev/null
cmake --build build-demo -j "${VELLUM_JOBS:-$(nproc)}" --target vellum_python
PYTHONPATH="$(pwd)/build-demo/python${PYTHONPATH:+:$PYTHONPATH}" exec python3 examples/demo.py
