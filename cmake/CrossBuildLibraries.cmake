# The header-only libraries and GoogleTest for a cross build, taken from the build machine's
# Debian packages. Their headers are copied into the build folder rather than found where
# they lie: /usr/include on the include path would put the build machine's C library headers
# in front of the target's.
set(KELVANE_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
foreach(folder CLI dtl)
    if(NOT EXISTS /usr/include/${folder})
        message(FATAL_ERROR "/usr/include/${folder} is missing: install libcli11-dev and libdtl-dev")
    endif()
    file(COPY /usr/include/${folder} DESTINATION ${KELVANE_STAGED_INCLUDE})
endforeach()

add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${KELVANE_STAGED_INCLUDE})
add_library(kelvane_dtl INTERFACE IMPORTED)
target_include_directories(kelvane_dtl SYSTEM INTERFACE ${KELVANE_STAGED_INCLUDE})

# GoogleTest built for the target from Debian's googletest source package.
if(KELVANE_BUILD_TESTS)
    set(KELVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${KELVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Its own warnings are its makers' business, not a reason to stop our build.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    set(GTest_FOUND TRUE)
endif()

# Tests run under Wine reach the build machine's files through drive Z:, where Wine shows
# its root folder; a path built into a test program needs the drive in front.
if(WIN32)
    set(KELVANE_TEST_PATH_PREFIX Z:)
endif()
