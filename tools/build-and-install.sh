#!/usr/bin/env bash
# The main job: builds VOR38 in Release, installs the plug-ins for the current user and processes
# the built-in demo audio.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/ci/install-deps.sh

export CCACHE_BASEDIR="$root"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target VOR38_VST3 VOR38_LV2 VOR38_Standalone vor38-render vor38-demo-phrase

# The install rules' per-user layout (cmake/Install.cmake): the bundles where hosts look for a user's
# own plug-ins, the app in ~/.local/bin. Old bundles go first, so no file of an older build stays.
rm -rf "$HOME/.vst3/VOR38.vst3" "$HOME/.lv2/VOR38.lv2"
cmake --install build --prefix "$HOME" --component user >/dev/null

echo "Installed:"
echo "  VST3        $HOME/.vst3/VOR38.vst3"
echo "  LV2         $HOME/.lv2/VOR38.lv2"
echo "  Standalone  $HOME/.local/bin/VOR38"
echo

# The built-in demo: a synthesised guitar phrase through each of the four circuits.
tools/render-demo.sh --build build --out out/demo
