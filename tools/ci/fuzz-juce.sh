#!/usr/bin/env bash
# Builds the libFuzzer targets that need the plug-in code and runs each one for a bounded time.
#   tools/ci/fuzz-juce.sh [SECONDS]    seconds per target, default 60
# The build (build-fuzz-juce/) uses clang with the fuzzer's coverage hooks, AddressSanitizer and
# UndefinedBehaviorSanitizer on every object, JUCE included. Each target keeps its growing corpus in
# the build folder and also reads its seeds from tests/fuzz-juce/corpus/. Crashing inputs are written
# to build-fuzz-juce/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
seconds=${1:-60}
build_dir=build-fuzz-juce

export CCACHE_BASEDIR="$root"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DVOR38_FUZZ_JUCE=ON

# fuzz target name and its seed folder
targets=(vor38_fuzz_state_blob:state-blob vor38_fuzz_preset_files:preset-files)
cmake --build "$build_dir" --target "${targets[@]%%:*}" -j"$(nproc)"

# The plug-in writes its preset library under the user's folder: give it a private one.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
mkdir -p "$HOME"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

mkdir -p "$build_dir/fuzz-artifacts"
for entry in "${targets[@]}"; do
    target=${entry%%:*}
    seeds=tests/fuzz-juce/corpus/${entry##*:}
    corpus=$build_dir/fuzz-corpus/$target
    mkdir -p "$corpus"
    echo "== $target: ${seconds}s"
    "$build_dir/tests/fuzz-juce/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build_dir/fuzz-artifacts/$target-" "$corpus" "$seeds"
done
