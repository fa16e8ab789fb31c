#!/usr/bin/env bash
# Runs every test: sets the machine up, builds the plain (Release) configuration and runs ctest
# there; when it passes, installs the plug-in bundle into ~/.vst3.
# A second build with GCC under AddressSanitizer + UndefinedBehaviorSanitizer runs the tests of
# the encoder's core and framework (GCC's own code for the vector engines; the rest of the suite
# runs under both sanitizers in the Clang build).
# A third build with ThreadSanitizer runs the tests of one thread beside another.
# A fourth builds everything with Clang under both sanitizers and libFuzzer's coverage
# (build-clang) and runs ctest there, the fuzzers among the tests, each for a fixed time.
# The plain build runs the official VST3 validator where it lies beside the project.
# The editor toolkit's X11 tests need an X server: each test program starts a private Xvfb of
# its own, whatever DISPLAY the caller has.
# Exits non-zero when anything fails. VELMORA_SKIP_SANITIZE=1 skips the sanitizer build,
# VELMORA_SKIP_TSAN=1 the ThreadSanitizer build, VELMORA_SKIP_CLANG=1 the Clang build;
# VELMORA_FUZZ_SECONDS=N runs each fuzzer N seconds (default 12);
# VELMORA_SKIP_INSTALL=1 leaves ~/.vst3 alone; VELMORA_JOBS=N builds and tests with N jobs (default: every core).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# The SDK cache and the plug-in folder live in the home folder; a bare environment may not name it.
export HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"

bash scripts/setup.sh || { echo "test.sh: setup failed" >&2; exit 1; }

jobs="${VELMORA_JOBS:-$(nproc)}"
failed=()
tests_passed=0
tests_failed=0

# ctest in one build folder; its counts join the totals printed at the end.
run_ctest() {
    local dir="$1"
    shift
    ctest --test-dir "$dir" --output-on-failure "$@" 2>&1 | tee "$dir/ctest.log"
    local status="${PIPESTATUS[0]}"
    local summary
    summary="$(grep -E '[0-9]+ tests failed out of [0-9]+' "$dir/ctest.log" | tail -n 1)"
    if [ -n "$summary" ]; then
        local total bad
        total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")"
        bad="$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$summary")"
        tests_passed=$((tests_passed + total - bad))
        tests_failed=$((tests_failed + bad))
    fi
    return "$status"
}

# The X11 tests start X servers of their own (Xvfb, each on a display that nothing else can
# reach); the user's display is left out of the runs, so that nothing is drawn on it and no
# other program on it can disturb a test.
unset DISPLAY XAUTHORITY
trap 'exit 130' INT TERM
command -v Xvfb >/dev/null || { echo "test.sh: no Xvfb for the X11 tests" >&2; failed+=(xvfb); }

# Builds in $1 (further arguments go to cmake --build) showing only the compilers' and the
# linker's warnings and errors; fails when the build fails, then with the end of the whole
# output (kept in $1/build.log) for the context of the first error.
build_showing_diagnostics() {
    local dir="$1"
    shift
    cmake --build "$dir" -j "$jobs" "$@" >"$dir/build.log" 2>&1
    local status=$?
    grep -E '(warning|error):|undefined reference to|multiple definition of' "$dir/build.log" >&2
    if [ "$status" -ne 0 ]; then
        echo "test.sh: the build in $dir failed; the end of $dir/build.log:" >&2
        tail -n 40 "$dir/build.log" >&2
    fi
    return "$status"
}

# Configures the build in $1 with the further arguments. A new build folder gets Ninja, which
# starts each file's compile as soon as what it includes exists (Make waits for each library the
# target links, which on two cores took half as long again); a folder configured before keeps the
# generator it has.
configure() {
    local dir="$1"
    shift
    local generator=()
    [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S . -B "$dir" "${generator[@]}" "$@" >"$dir/configure.log" 2>&1
}

run_configuration() {
    local dir="$1"
    shift
    echo "=== $dir: configure and build" >&2
    configure "$dir" "$@" || { cat "$dir/configure.log" >&2; return 1; }
    build_showing_diagnostics "$dir" || return 1
    echo "=== $dir: tests" >&2
    run_ctest "$dir" -j "$jobs"
}

# The official VST3 validator lies beside the project on its own machines, not in a user's clone.
validator="${VELMORA_VST3_VALIDATOR:-../shared/tools/vst3-validator/validator}"
[ -x "$validator" ] || echo "test.sh: no VST3 validator at $validator: its tests are skipped" >&2

mkdir -p build
if run_configuration build -DCMAKE_BUILD_TYPE=Release; then
    # The tested plug-in goes where hosts look for it (~/.vst3; VELMORA_SKIP_INSTALL=1 skips this).
    if [ "${VELMORA_SKIP_INSTALL:-0}" != 1 ]; then
        cmake --build build --target install-vst3 >&2 || failed+=(install)
    fi
else
    failed+=(build)
fi

# The two GCC sanitizer builds below compile at -O1 with line tables only (-g1): what a sanitizer
# report needs to name the function, file and line of every frame, at two thirds of the compile
# time of full debugging information.

# Process-wide caches of libraries that are not ours (see the file) are no leaks.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# GCC under AddressSanitizer + UndefinedBehaviorSanitizer: the encoder's block and frame engines
# are vector code that each compiler turns into its own instructions, so the core's and the
# framework's tests run on GCC's as well as on Clang's; everything else runs under both
# sanitizers in the Clang build below, and GCC at -O1 (whose warnings differ from -O3's) builds
# the libraries of the bundle in the ThreadSanitizer build. VELMORA_SKIP_SANITIZE=1 skips it.
if [ "${VELMORA_SKIP_SANITIZE:-0}" != 1 ]; then
    mkdir -p build-sanitize
    echo "=== build-sanitize: configure and build" >&2
    if configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCHMARKS=OFF \
            -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" &&
        build_showing_diagnostics build-sanitize --target core_tests kernel_tests; then
        echo "=== build-sanitize: tests" >&2
        run_ctest build-sanitize -j "$jobs" -L '^(core_tests|kernel_tests)$' ||
            failed+=(build-sanitize)
    else
        cat build-sanitize/configure.log >&2
        failed+=(build-sanitize)
    fi
fi

# ThreadSanitizer: the tests of one thread beside another (the audio thread beside the main thread;
# a producer thread feeding the custom views' queues beside the UI timer; velmora-render's batch
# workers; the monitor's HRTF sets built beside its processing) and the renderer's tests (it writes
# its file on a thread of its own), in a build of its own (VELMORA_SKIP_TSAN=1 skips it).
if [ "${VELMORA_SKIP_TSAN:-0}" != 1 ]; then
    mkdir -p build-tsan
    echo "=== build-tsan: configure and build" >&2
    if configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_TSAN=ON -DVELMORA_BUILD_BENCHMARKS=OFF \
            -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" &&
        build_showing_diagnostics build-tsan --target vst3_module_tests customviews_tests render_tests \
            render_binaural_tests monitor_module_tests monitor_core_tests; then
        echo "=== build-tsan: tests" >&2
        TSAN_OPTIONS="halt_on_error=1" run_ctest build-tsan -j "$jobs" \
            -R '^(Concurrency|Render|RenderThroughEncoder|RenderErrors|Outputs|RendererProgram|MixToFile|BatchRunner|BatchRender|LoudnessBehind|MonitorState|MonitorCore)\.' ||
            failed+=(build-tsan)
    else
        cat build-tsan/configure.log >&2
        failed+=(build-tsan)
    fi
fi

# Clang: everything built with clang++ (the encoder's output must keep its bits, which the tests
# check against digests) under AddressSanitizer and UndefinedBehaviorSanitizer, with libFuzzer's
# coverage in every target; ctest runs the suite and each fuzzer for VELMORA_FUZZ_SECONDS,
# failing on any crash or sanitizer report (the input is left in build-clang/fuzz/findings/).
# VELMORA_SKIP_CLANG=1 skips it.
if [ "${VELMORA_SKIP_CLANG:-0}" != 1 ]; then
    mkdir -p build-clang
    run_configuration build-clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
        -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_FUZZ_SECONDS="${VELMORA_FUZZ_SECONDS:-12}" \
        -DVELMORA_BUILD_BENCHMARKS=OFF || failed+=(build-clang)
fi

echo "test.sh: $tests_passed passed, $tests_failed failed"
if [ "${#failed[@]}" -ne 0 ]; then
    echo "test.sh: FAILED in ${failed[*]}" >&2
    exit 1
fi
echo "test.sh: all tests passed" >&2
