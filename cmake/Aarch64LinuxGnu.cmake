# Toolchain for 64-bit Arm Linux with Debian's cross compiler (package g++-aarch64-linux-gnu):
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/Aarch64LinuxGnu.cmake -DVOR38_WITH_PLUGIN=OFF
# The programs it builds run on this machine through qemu-user (package qemu-user), which CTest and
# test discovery use as the emulator, so `ctest --test-dir build-arm64` runs the arm64 tests here.
# tools/ci/cross-arm64.sh does all of this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VOR38_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VOR38_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VOR38_CROSS_TRIPLET}-g++)

# The target's C library and loader live in Debian's cross root; qemu finds them there.
set(VOR38_CROSS_ROOT /usr/${VOR38_CROSS_TRIPLET})
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${VOR38_CROSS_ROOT})

# Libraries and headers of the target only; programs of the build machine. Package configurations
# may come from the build machine too: the only one the core uses, nlohmann_json, is headers only.
set(CMAKE_FIND_ROOT_PATH ${VOR38_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
