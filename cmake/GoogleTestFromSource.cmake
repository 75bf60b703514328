# GoogleTest built for the target from the sources Debian ships (package googletest, which
# libgtest-dev depends on): a cross build has no GoogleTest libraries for its target otherwise.
# Its build defines the targets GTest::gtest and GTest::gtest_main that find_package(GTest) would.
set(VOR38_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VOR38_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
