# Precompiled standard headers for the libraries, in the builds that start
# from an empty compiler cache (the sanitizer presets CI runs): they
# take about a sixth of a library source's compile time there. The set is
# compiled once per build folder and every folder library reuses it, so all
# of them are compiled position-independent with the same flags. The tests
# get a set of their own, with GoogleTest, under clang only: GCC's
# precompiled GoogleTest is some hundred megabytes and loading it costs what
# it saves; clang's is a fifth of that and halves a test source's parsing.
option(QUORVEX_PRECOMPILED_HEADERS "Precompile the standard headers of the libraries" OFF)

if(QUORVEX_PRECOMPILED_HEADERS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Some outside libraries ask for -pthread, which defines a macro the
  # standard headers read: give it to every target.
  add_compile_options(-pthread)
  # Without these the compiler cache refuses every source that uses one.
  if(CCACHE_PROGRAM)
    set(_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  endif()
endif()

# The standard headers most sources of src/ include.
set(QUORVEX_LIBRARY_HEADERS
  <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <memory> <string> <vector>)

# The library set, compiled by a target of its own so that no folder library
# waits for another.
function(quorvex_library_headers target)
  if(NOT QUORVEX_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET quorvex_library_headers)
    set(_source ${PROJECT_BINARY_DIR}/quorvex_library_headers.cpp)
    file(CONFIGURE OUTPUT ${_source} CONTENT "// only the precompiled headers\n")
    add_library(quorvex_library_headers OBJECT ${_source})
    target_precompile_headers(quorvex_library_headers PRIVATE ${QUORVEX_LIBRARY_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM quorvex_library_headers)
endfunction()

# The tests' set, compiled in the tests' folder with their options; every
# test program of quorvex_test_folder reuses it.
set(QUORVEX_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> ${QUORVEX_LIBRARY_HEADERS})

function(quorvex_test_headers target)
  if(NOT QUORVEX_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(NOT TARGET quorvex_test_headers)
    set(_source ${PROJECT_BINARY_DIR}/quorvex_test_headers.cpp)
    file(CONFIGURE OUTPUT ${_source} CONTENT "// only the precompiled headers\n")
    add_library(quorvex_test_headers OBJECT ${_source})
    # The include folders and definitions of a test program.
    target_link_libraries(quorvex_test_headers PRIVATE quorvex_test_support)
    target_precompile_headers(quorvex_test_headers PRIVATE ${QUORVEX_TEST_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM quorvex_test_headers)
endfunction()
