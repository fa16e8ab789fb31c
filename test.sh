#!/usr/bin/env bash
# Runs every test: sets the machine up, builds the plain (Release) and the sanitizer
# (AddressSanitizer + UndefinedBehaviorSanitizer) configurations and runs ctest in each.
# When the plain build passes, installs the plug-in bundle into ~/.vst3.
# Exits non-zero when anything fails. VELMORA_SKIP_SANITIZE=1 runs the plain build only;
# VELMORA_SKIP_INSTALL=1 leaves ~/.vst3 alone.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

bash scripts/setup.sh || { echo "test.sh: setup failed" >&2; exit 1; }

jobs="$(nproc)"
failed=()

run_configuration() {
    local dir="$1"
    shift
    echo "=== $dir: configure and build" >&2
    cmake -S . -B "$dir" "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; return 1; }
    cmake --build "$dir" -j "$jobs" 2>&1 | grep -E 'warning|error|Error' >&2
    [ "${PIPESTATUS[0]}" -eq 0 ] || return 1
    echo "=== $dir: tests" >&2
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

mkdir -p build
if run_configuration build -DCMAKE_BUILD_TYPE=Release; then
    # The tested plug-in goes where hosts look for it (~/.vst3; VELMORA_SKIP_INSTALL=1 skips this).
    if [ "${VELMORA_SKIP_INSTALL:-0}" != 1 ]; then
        cmake --build build --target install-vst3 >&2 || failed+=(install)
    fi
else
    failed+=(build)
fi

if [ "${VELMORA_SKIP_SANITIZE:-0}" != 1 ]; then
    mkdir -p build-sanitize
    # The benchmarks measure the Release build only.
    run_configuration build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
        -DVELMORA_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" || failed+=(build-sanitize)
fi

if [ "${#failed[@]}" -ne 0 ]; then
    echo "test.sh: FAILED in ${failed[*]}" >&2
    exit 1
fi
echo "test.sh: all tests passed" >&2
