# Cross build for arm64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu) against the
# libraries of Debian's multiarch (`dpkg --add-architecture arm64`, then the `:arm64` -dev packages
# in /usr/lib/aarch64-linux-gnu): the whole plug-in, JUCE included. Programs built for the target
# (JUCE's LV2 manifest writer, the tests) run under qemu-user, which CMake and CTest use as the
# emulator. tools/ci/cross-arm64-plugin.sh shows the whole build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VOR38_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VOR38_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VOR38_CROSS_TRIPLE}-g++)
# Libraries and package files from /usr/lib/aarch64-linux-gnu; the host's x86-64 ones live in
# another multiarch folder, which the searches then skip.
set(CMAKE_LIBRARY_ARCHITECTURE ${VOR38_CROSS_TRIPLE})
set(PKG_CONFIG_EXECUTABLE ${VOR38_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config for arm64 (pkgconf:arm64)")

# JUCE's CMake files are the build host's: juceaide, which generates the binary data and the
# plug-in's headers during the build, is an x86-64 program and must run natively.
file(GLOB VOR38_HOST_JUCE_DIRS /usr/lib/x86_64-linux-gnu/cmake/JUCE-*)
if(VOR38_HOST_JUCE_DIRS)
    list(GET VOR38_HOST_JUCE_DIRS 0 VOR38_HOST_JUCE_DIR)
    set(JUCE_DIR ${VOR38_HOST_JUCE_DIR} CACHE PATH "JUCE's CMake package, of the build host")
endif()

# Multiarch puts the arm64 loader in /lib, where qemu finds it without a prefix (-L).
find_program(VOR38_QEMU_AARCH64 qemu-aarch64)
if(VOR38_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VOR38_QEMU_AARCH64})
endif()
