#!/usr/bin/env bash
# Builds the Debian package build/vor38_<version>_<arch>.deb: the VST3 and LV2 plug-ins in
# /usr/lib/vst3 and /usr/lib/lv2, the standalone app with its menu entry, and vor38-render.
# Install it with  sudo apt install ./build/vor38_*.deb  and remove it with  sudo apt remove vor38
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/ci/install-deps.sh

export CCACHE_BASEDIR="$root"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target vor38_deb
