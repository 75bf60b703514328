#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (own build directory) and runs each for a bounded time.
#   tools/ci/fuzz.sh [SECONDS_PER_TARGET]    (default 60)
# A finding makes the script fail; the crashing input is left in build-fuzz/findings/.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${VOR38_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${VOR38_JOBS:-2}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOR38_WITH_PLUGIN=OFF -DVOR38_FUZZ=ON >/dev/null

targets=(load_json)
for target in "${targets[@]}"; do
    cmake --build "$build" --target "${target}_fuzzer" -j "$jobs"
done

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
    # Work on a copy of the seed corpus so the repository's seeds stay small and reviewed.
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp -n "$root/tests/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
    echo "fuzzing $target for ${seconds}s"
    "$build/tests/fuzz/${target}_fuzzer" "$corpus" \
        -max_total_time="$seconds" -max_len=200000 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/${target}-"
done
