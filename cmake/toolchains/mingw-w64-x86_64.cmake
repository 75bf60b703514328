# Cross build for Windows x64 with Debian's MinGW-w64 compiler (g++-mingw-w64-x86-64); the programs
# run under Wine, which CTest and test discovery use as the emulator. tools/ci/cross-windows.sh
# shows the whole build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(VOR38_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model: with g++ 12, std::thread and std::mutex exist only there.
set(CMAKE_C_COMPILER ${VOR38_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOR38_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VOR38_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VOR38_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# g++ does not align the stack to 32 bytes on 64-bit Windows (GCC bug 54412), so an AVX register
# spilled with an aligned move can fault; the assembler turns those moves into unaligned ones, which
# cost the same on every AVX CPU.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
# The C++ and thread run-time libraries linked in, so a program runs without DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package puts the loader outside PATH.
find_program(VOR38_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VOR38_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VOR38_WINE})
endif()
