#!/usr/bin/env bash
# Cross-builds the LV2 plug-in for arm64 with Debian's cross compiler against Debian's multiarch
# arm64 libraries (cmake/toolchains/aarch64-linux-gnu-multiarch.cmake), renders two seconds of the
# demo phrase through it in an arm64 LV2 host under qemu-user, renders the same file through the
# x86-64 LV2 of the native build (build/), and compares the renders sample by sample. Installs its
# own packages; the cross build, the hosts and the renders stay in build-arm64-plugin/. Compiling
# JUCE for arm64 takes long on a small machine, so CI does not run this.
#   tools/ci/cross-arm64-plugin.sh
#
# The host is tools/lv2-render (lilv), built for both CPUs: lilv's own lv2apply refuses JUCE's LV2
# plug-ins (their atom control port is not optional) and could not set their parameters, which are
# patch:Set messages rather than control ports.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

# The native build.
tools/ci/install-deps.sh

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
fi
# JUCE's libraries for arm64 (Debian's JUCE uses the system's JPEG, PNG and zlib), GoogleTest and
# Google Benchmark (the configure step asks for them), pkgconf for aarch64-linux-gnu-pkg-config, and
# lilv and libsndfile for the host on both CPUs.
packages=(g++-aarch64-linux-gnu qemu-user pkgconf:arm64 liblilv-dev libsndfile1-dev
    libasound2-dev:arm64 libjack-jackd2-dev:arm64 libfreetype-dev:arm64 libfontconfig1-dev:arm64
    libx11-dev:arm64 libxrandr-dev:arm64 libxinerama-dev:arm64 libxcursor-dev:arm64 libxext-dev:arm64
    libflac-dev:arm64 libvorbis-dev:arm64 libogg-dev:arm64 libgl-dev:arm64
    libjpeg-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64
    libgtest-dev:arm64 libbenchmark-dev:arm64
    liblilv-dev:arm64 libsndfile1-dev:arm64)
tools/ci/apt-install.sh "${packages[@]}"

build=$root/build-arm64-plugin
jobs=$(nproc)
export CCACHE_BASEDIR="$root"

start=$SECONDS
cmake -S . -B "$build/vor38" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu-multiarch.cmake" \
    -DCMAKE_BUILD_TYPE=Release
cmake --build "$build/vor38" -j"$jobs" --target VOR38_LV2
echo "cross-arm64-plugin: the arm64 LV2 took $((SECONDS - start)) s"

start=$SECONDS
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs" --target VOR38_LV2 vor38-demo-phrase
echo "cross-arm64-plugin: the x86-64 LV2 took $((SECONDS - start)) s"

mkdir -p "$build/host"
host_flags=(-std=c++20 -O2 -Wall -Wextra -Werror tools/lv2-render/lv2-render.cpp)
# shellcheck disable=SC2046 # the flags pkg-config prints are words
g++ "${host_flags[@]}" $(pkg-config --cflags --libs lilv-0 sndfile) -o "$build/host/lv2-render-x86_64"
# shellcheck disable=SC2046
aarch64-linux-gnu-g++ "${host_flags[@]}" $(aarch64-linux-gnu-pkg-config --cflags --libs lilv-0 sndfile) \
    -o "$build/host/lv2-render-arm64"

lv2_x86_64=$root/build/source/VOR38_artefacts/Release/LV2
lv2_arm64=$build/vor38/source/VOR38_artefacts/Release/LV2
uri=$(grep -m1 -o '^<https\?://[^>:]*>' "$lv2_x86_64/VOR38.lv2/manifest.ttl" | tr -d '<>')
wav=tools/ci/cross-arm64-plugin-wav.py

# Two seconds of the phrase from 1.5 s, its loudest notes, on both inputs, as 32-bit float.
build/tools/demo/vor38-demo-phrase "$build/demo-dry.wav" >/dev/null
python3 "$wav" cut "$build/demo-dry.wav" "$build/input.wav" 1.5 2 2

# Settings that work the network hard: the overdrive model at drive 0.8.
settings=(drive=0.8 overdriveSwitch=1)
# The plug-in keeps its settings and presets under HOME: a private one.
export HOME="$build/home"
mkdir -p "$HOME"

LV2_PATH="$lv2_x86_64" "$build/host/lv2-render-x86_64" "$uri" "$build/input.wav" "$build/render-x86_64.wav" \
    "${settings[@]}"
VOR38_SIMD=baseline LV2_PATH="$lv2_x86_64" "$build/host/lv2-render-x86_64" "$uri" "$build/input.wav" \
    "$build/render-x86_64-baseline.wav" "${settings[@]}"
start=$SECONDS
# Multiarch puts arm64's loader and libraries where qemu finds them without a prefix (-L).
LV2_PATH="$lv2_arm64" qemu-aarch64 "$build/host/lv2-render-arm64" "$uri" "$build/input.wav" \
    "$build/render-arm64.wav" "${settings[@]}"
echo "cross-arm64-plugin: the arm64 render under qemu took $((SECONDS - start)) s"

# The kernels agree with a double-precision reference within 1e-5 per network output, so two paths
# agree within 2e-5. The x86-64 render uses the fastest kernels of this CPU; the baseline render
# shows the same check against the other x86 path.
status=0
echo "arm64 against x86-64:"
python3 "$wav" compare "$build/render-x86_64.wav" "$build/render-arm64.wav" 2e-5 || status=1
echo "arm64 against x86-64, baseline kernels:"
python3 "$wav" compare "$build/render-x86_64-baseline.wav" "$build/render-arm64.wav" 2e-5 || status=1
exit $status
