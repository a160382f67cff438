#!/usr/bin/env bash
# Builds everything and runs every test: the C++ tests plain and under
# AddressSanitizer + UndefinedBehaviorSanitizer, the threaded ones under
# ThreadSanitizer, the Windows build (MinGW-w64) with its tests under Wine, the
# fuzzers for a bounded time, the Python tests plain and (those marked
# `sanitized`) against the module built with the sanitizers, and the C++
# package and the wheel as users install them.
#
#   scripts/test.sh            every stage, in this order
#   scripts/test.sh STAGE...   only those: cpp asan tsan fuzz python python-asan package wheel windows
#
# Which programs are threaded and which Python tests run under the sanitizers
# is kept with the tests (CTest label `threads`, pytest marker `sanitized`).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# VELLUM_JOBS caps parallel compiles (several builds sharing one machine).
jobs=${VELLUM_JOBS:-$(nproc)}
# The Windows stage comes last: its Wine prefix in the checkout links its
# drive Z: to /, so a later tool that walks the checkout would walk the disk.
all_stages="cpp asan tsan fuzz python python-asan package wheel windows"
stages="${*:-$all_stages}"
for stage in $stages; do
    case " $all_stages " in
        *" $stage "*) ;;
        *) echo "unknown stage '$stage'; stages: $all_stages" >&2; exit 2 ;;
    esac
done

bash scripts/setup.sh

built_release=0
release_build() {
    [ $built_release = 1 ] && return
    echo "== build (release with debug info)"
    cmake -S . -B build -G Ninja -DVELLUM_BENCH=ON -DVELLUM_PYTHON=ON -DVELLUM_PYTHON_UNITY=ON >/dev/null
    cmake --build build -j "$jobs"
    built_release=1
}

stage_cpp() {
    release_build
    echo "== C++ tests"
    ctest --test-dir build --output-on-failure -j "$jobs"
}

stage_asan() {
    echo "== build (address and undefined-behaviour sanitizers)"
    cmake -S . -B build-asan -G Ninja -DVELLUM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build-asan -j "$jobs"
    echo "== C++ tests under sanitizers"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

stage_tsan() {
    echo "== threaded tests under ThreadSanitizer"
    cmake -S . -B build-tsan -G Ninja -DVELLUM_TSAN=ON -DVELLUM_EXAMPLES=OFF >/dev/null
    cmake --build build-tsan --target threaded_tests -j "$jobs"
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ctest --test-dir build-tsan -L threads --output-on-failure -j "$jobs"
}

stage_windows() {
    echo "== Windows build (MinGW-w64 cross compiler) and its tests under Wine"
    local start
    start=$(date +%s)
    cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 >/dev/null
    cmake --build build-windows -j "$jobs"
    ctest --test-dir build-windows --output-on-failure -j "$jobs"
    echo "-- Windows stage: $(($(date +%s) - start)) s"
}

stage_fuzz() {
    echo "== fuzzers (bounded time each, address and undefined-behaviour sanitizers)"
    ls fuzz/fuzz_*.cpp >/dev/null 2>&1 || return 0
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
}

stage_python() {
    release_build
    echo "== Python tests"
    VELLUM_BUILD_DIR="$root/build" python3 -m pytest -q tests/python
}

stage_python_asan() {
    echo "== Python module under address and undefined-behaviour sanitizers: the tests marked sanitized"
    cmake -S . -B build-python-asan -G Ninja -DVELLUM_PYTHON=ON -DVELLUM_PYTHON_UNITY=ON -DVELLUM_SANITIZE=ON \
        -DVELLUM_TESTS=OFF -DVELLUM_EXAMPLES=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build-python-asan --target vellum_python -j "$jobs"
    # The interpreter is not built with the sanitizer, so its runtime is preloaded,
    # with the C++ runtime whose exception entry points it intercepts; Python's own
    # allocations are not tracked for leaks.
    VELLUM_BUILD_DIR="$root/build-python-asan" \
        LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)" \
        ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        python3 -m pytest -q -p no:cacheprovider -m sanitized tests/python
}

stage_package() {
    release_build
    echo "== C++ package: cmake --install, then an outside program built against it"
    local prefix="$root/build-install" pcdir
    rm -rf "$prefix" build-consumer build-consumer-pc build-consumer-subdir
    cmake --install build --prefix "$prefix" >/dev/null
    echo "-- find_package(vellum CONFIG)"
    cmake -S tests/consumer -B build-consumer -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build build-consumer
    build-consumer/consumer
    echo "-- pkg-config"
    pcdir=$(dirname "$(find "$prefix" -name vellum.pc)")
    mkdir -p build-consumer-pc
    # shellcheck disable=SC2046
    g++ -o build-consumer-pc/consumer tests/consumer/main.cpp \
        $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs vellum)
    build-consumer-pc/consumer
    echo "-- add_subdirectory"
    cmake -S tests/consumer -B build-consumer-subdir -G Ninja -DVELLUM_SOURCE_DIR="$root" >/dev/null
    cmake --build build-consumer-subdir -j "$jobs"
    build-consumer-subdir/consumer
}

# Every CPython 3.11 or newer on this machine, one line each: "version path",
# the first interpreter found for each path. Looked for: python3 and
# python3.N on the PATH, the system's /usr/bin/python3, and pyenv's versions.
# Free-threaded builds are left out (the module declares nothing for them),
# and so is an interpreter without the headers or venv a build needs.
find_cpythons() {
    local candidates=(python3) n
    for n in $(seq 11 20); do candidates+=("python3.$n"); done
    candidates+=(/usr/bin/python3 "${PYENV_ROOT:-$HOME/.pyenv}"/versions/*/bin/python3)
    for c in "${candidates[@]}"; do
        command -v "$c" >/dev/null 2>&1 || continue
        "$c" - <<'PY' 2>/dev/null || true
import os, sys, sysconfig, importlib.util
if (sys.implementation.name == "cpython" and sys.version_info >= (3, 11)
        and not sysconfig.get_config_var("Py_GIL_DISABLED")
        and os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h"))
        and importlib.util.find_spec("venv") and importlib.util.find_spec("ensurepip")):
    print("%d.%d.%d" % sys.version_info[:3], os.path.realpath(sys.executable))
PY
    done | awk '!seen[$2]++'
}

stage_wheel() {
    echo "== wheels: the sdist, then a wheel for each CPython found, repaired to a manylinux tag and tested in a fresh environment"
    local out="$root/build-wheel" start elapsed sdist lib pythons minor wheel version python
    start=$(date +%s)
    rm -rf "$out"
    # What a developer's checkout may hold beside the sources: a link to / (as
    # the Wine prefix in build-windows has) and build output. The source
    # distribution must hold exactly the files git tracks, and must not hang.
    mkdir -p "$out/obj"
    ln -s / "$out/loop"
    echo junk >"$out/obj/junk.o"
    timeout 300 python3 -m build --sdist --outdir "$out/dist" .
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        diff -u --label tracked --label sdist <(git -C "$root" ls-files | sort) \
            <(tar tzf "$out"/dist/*.tar.gz | sed -n 's,^[^/]*/,,p' | grep -v -e '^$' -e '^PKG-INFO$' | sort) || {
            echo "the source distribution differs from the files git tracks" >&2
            exit 1
        }
        echo "the source distribution holds exactly the files git tracks"
    else
        echo "not a git checkout: the source distribution's files are not compared with git's"
    fi
    rm -rf "$out/loop" "$out/obj"
    # The wheels are built from the unpacked source distribution, as users build them.
    mkdir -p "$out/sdist"
    tar xzf "$out"/dist/*.tar.gz -C "$out/sdist"
    sdist=$(echo "$out"/sdist/*/)

    mapfile -t pythons < <(find_cpythons)
    if [ ${#pythons[@]} -eq 0 ]; then
        echo "no CPython 3.11 or newer with headers and venv found" >&2
        exit 1
    fi
    echo "CPythons found:"
    printf '  %s\n' "${pythons[@]}"

    # The library does not depend on the interpreter: compiled once, with the
    # wheel's settings (pyproject.toml), and linked into each version's module.
    echo "-- the library, once for every version"
    lib="$out/library"
    cmake -S "$sdist" -B "$lib" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_TESTS=OFF \
        -DVELLUM_EXAMPLES=OFF -DVELLUM_BENCH=OFF >/dev/null
    cmake --build "$lib" --target vellum -j "$jobs"

    # One wheel per minor version (one tag), built by the first interpreter of
    # that version; every interpreter found then installs and tests it.
    declare -A built=()
    for entry in "${pythons[@]}"; do
        version=${entry%% *} python=${entry#* }
        minor=${version%.*}
        [ -n "${built[$minor]:-}" ] && continue
        echo "-- wheel for CPython $minor (built by $python $version)"
        "$python" -m venv "$out/build-$minor"
        CMAKE_BUILD_PARALLEL_LEVEL=$jobs "$out/build-$minor/bin/python" -m pip wheel -q --no-deps \
            --wheel-dir "$out/raw" -C cmake.define.VELLUM_PREBUILT_LIBRARY="$lib/libvellum.a" "$sdist"
        built[$minor]=1
    done
    # The oldest manylinux tag the wheel's symbols allow: auditwheel's choice.
    for wheel in "$out"/raw/*.whl; do
        auditwheel repair --wheel-dir "$out/dist" "$wheel"
    done
    ls "$out/dist"

    local tests=(tests/python/test_demo.py tests/python/test_demo_headless.py tests/python/test_pilot.py
                 tests/python/test_package.py tests/python/test_signatures.py)
    local n=0 venv
    for entry in "${pythons[@]}"; do
        version=${entry%% *} python=${entry#* }
        minor=${version%.*}
        n=$((n + 1))
        venv="$out/venv-$n"
        echo "-- CPython $version ($python): the wheel in a fresh environment"
        "$python" -m venv "$venv"
        wheel=$(ls "$out"/dist/vellum-*-cp${minor/./}-cp${minor/./}-*.whl)
        local t0
        t0=$(date +%s%N)
        "$venv/bin/python" -m pip install -q --no-index "$wheel"
        elapsed=$(( ($(date +%s%N) - t0) / 1000000 ))
        echo "installed $(basename "$wheel") in $((elapsed / 1000)).$(printf %03d $((elapsed % 1000))) s"
        "$venv/bin/python" -c "import vellum, vellum.testing; print('imported', vellum.__file__)" |
            grep -F "$venv/"
        "$venv/bin/vellum" --version | grep -Fx "vellum $("$venv/bin/python" -c 'import vellum; print(vellum.__version__)')"
        "$venv/bin/python" -m pip install -q pytest pytest-timeout pyte
        env -u VELLUM_BUILD_DIR "$venv/bin/python" -m pytest -q -p no:cacheprovider "${tests[@]}"
    done
    echo "-- mypy on the examples against the installed stub"
    python3 -m mypy --no-incremental --cache-dir /dev/null --check-untyped-defs \
        --python-executable "$out/venv-1/bin/python" \
        examples/*.py
    echo "-- wheel stage: $(($(date +%s) - start)) s for ${#pythons[@]} interpreter(s), wheels in build-wheel/dist"
}

for stage in $stages; do
    "stage_${stage//-/_}"
done

echo "all tests passed"
