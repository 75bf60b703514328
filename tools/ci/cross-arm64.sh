#!/usr/bin/env bash
# Cross-builds the framework-free core, the drive engine, the circuits and their tests for arm64 with
# Debian's cross compiler and runs the tests under qemu-user through CTest (the toolchain file makes
# qemu CTest's emulator). The preset store needs JUCE and is not part of this build.
#   tools/ci/cross-arm64.sh [BUILD_DIR]    (default build-arm64)
# VOR38_JOBS sets the parallel jobs (default: the number of CPUs).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build-arm64}"
jobs="${VOR38_JOBS:-$(nproc)}"

"$root/tools/ci/install-deps.sh"

# The cross compiler, the emulator, and GoogleTest's sources (built for arm64 by the build itself).
packages=(g++-aarch64-linux-gnu qemu-user googletest)
"$root/tools/ci/apt-install.sh" "${packages[@]}"

export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/Aarch64LinuxGnu.cmake" \
    -DVOR38_WITH_PLUGIN=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$jobs"

# The trained models against their circuits (label "fidelity") are left out: emulated, each takes
# more than ten minutes of double-precision circuit simulation, and what they measure, the models,
# is the same on every CPU. The kernels the models run on are checked here by their own tests.
ctest --test-dir "$build" --output-on-failure --timeout 600 -j"$jobs" -LE fidelity
