# Compiler caching: CI runs on the same machine, so a warm cache turns a full rebuild into minutes.
find_program(VOR38_CCACHE ccache)
if(VOR38_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER "${VOR38_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${VOR38_CCACHE}")
endif()
