#!/usr/bin/env bash
# Installs what building and testing need, skipping what is already there.
set -euo pipefail

debian_packages=(g++ make libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev tmux)
missing=()
for p in "${debian_packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
fi

python_packages=(cmake ninja "pybind11>=3,<4" scikit-build-core pytest pytest-timeout pyte pybind11-stubgen mypy)
need_pip=0
for p in cmake ninja pybind11 scikit_build_core pytest pytest_timeout pyte pybind11_stubgen mypy; do
    python3 -c "import importlib.util,sys; sys.exit(0 if importlib.util.find_spec('$p') else 1)" 2>/dev/null || need_pip=1
done
if ! command -v cmake >/dev/null; then need_pip=1; fi
if [ $need_pip = 1 ]; then
    echo "setup: installing Python packages"
    python3 -m pip install -q "${python_packages[@]}"
fi
