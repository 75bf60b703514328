#!/usr/bin/env bash
# Builds and runs the whole test suite with CTest.
#   tools/run-tests.sh             the normal build (build/), every test
#   tools/run-tests.sh --sanitize  every test again under AddressSanitizer + UBSan (build-asan/)
#   tools/run-tests.sh --tsan      the concurrency tests under ThreadSanitizer (build-tsan/)
#   tools/run-tests.sh --fidelity  only the trained models against their circuits (label "fidelity")
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/ci/install-deps.sh

export CCACHE_BASEDIR="$root"
build_dir=build
config_args=(-DCMAKE_BUILD_TYPE=Release)
targets=(all)
ctest_args=()
case "${1:-}" in
"") ;;
--sanitize)
    build_dir=build-asan
    config_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOR38_SANITIZE=address)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS="suppressions=$root/tools/ci/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
--fidelity)
    targets=(vor38_fidelity_tests)
    ctest_args=(-L fidelity)
    ;;
--tsan)
    build_dir=build-tsan
    config_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOR38_SANITIZE=thread)
    targets=(vor38_concurrency_tests)
    ctest_args=(-R '^Concurrency\.')
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
*)
    echo "usage: $0 [--sanitize|--tsan|--fidelity]" >&2
    exit 2
    ;;
esac

cmake -S . -B "$build_dir" -G Ninja "${config_args[@]}"
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"

# The editor and the standalone need an X display; give them a private one.
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:$((90 + RANDOM % 100))
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
    sleep 1
fi

# A test that hangs (a modal loop waiting for a key, say) fails after five minutes instead of
# holding the run for CTest's default 25.
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j"$(nproc)" "${ctest_args[@]}"
