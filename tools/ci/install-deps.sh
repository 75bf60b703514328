#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests, the training pipeline and the tools need.
# Runs as root or through sudo; does nothing slow when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git clang
    juce-modules-source nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev valgrind
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev libgl-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libflac-dev libvorbis-dev libogg-dev
    lilv-utils jalv xvfb xdotool imagemagick x11-utils
    jackd2 lv2-dev sordi
    help2man dpkg-dev file lintian desktop-file-utils
    python3 python3-numpy python3-scipy python3-torch python3-matplotlib libopenblas0-openmp
    fluidsynth fluid-soundfont-gm
)

"$(dirname "$0")/apt-install.sh" "${packages[@]}"
