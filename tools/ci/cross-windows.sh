#!/usr/bin/env bash
# Cross-builds everything that does not need JUCE (the core with the drive engine, the circuit
# simulations, the tools) for Windows x64 with Debian's MinGW-w64 compiler, and runs its tests under
# Wine through CTest; then compiles the preset folder walk against JUCE's headers, so the listing
# Windows uses (std::filesystem) is built for it. Installs its own packages; what it makes stays in
# build-windows/.
#   tools/ci/cross-windows.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

packages=(cmake ninja-build ccache libgtest-dev nlohmann-json3-dev juce-modules-source
    g++-mingw-w64-x86-64-posix wine64)
tools/ci/apt-install.sh "${packages[@]}"

build=$root/build-windows
deps=$build/deps
toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake
jobs=$(nproc)
export CCACHE_BASEDIR="$root"
export WINEPREFIX="$build/wine"
# No Wine messages, and no offer to install Mono or Gecko: the tests need neither.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# GoogleTest from the sources Debian ships, built once with the cross compiler.
if [ ! -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$deps"
    cmake --build "$build/googletest" -j"$jobs"
    cmake --install "$build/googletest"
fi

# nlohmann/json is headers only: its headers and package files go where the cross build looks, so
# the build does not see the host's /usr/include.
mkdir -p "$deps/include" "$deps/share/cmake"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"

# The Wine prefix is made before the build, whose test discovery runs the programs. The Wine server
# is kept running for the whole script: by default it quits a moment after its last program ends,
# and a test started just then fails at once, without a line of output.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver --kill 2>/dev/null || true
/usr/lib/wine/wineserver --persistent
/usr/lib/wine/wine64 wineboot --init
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

cmake -S . -B "$build/vor38" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DVOR38_WITH_PLUGIN=OFF -DVOR38_WITH_BENCHMARKS=OFF \
    -DGTest_DIR="$deps/lib/cmake/GTest" -Dnlohmann_json_DIR="$deps/share/cmake/nlohmann_json"
cmake --build "$build/vor38" -j"$jobs"

ctest --test-dir "$build/vor38" --output-on-failure --timeout 300 -j"$jobs"

# JUCE is not cross-built, so the walk is compiled, not linked; its tests run in the Linux build
# through both folder listings.
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -c \
    -I source -I /usr/share/juce/modules -DJUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 \
    source/presets/PresetFolderTree.cpp -o "$build/PresetFolderTree.obj"
