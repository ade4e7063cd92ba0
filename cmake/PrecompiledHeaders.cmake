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

# `target` reuses the set of precompiled HEADERS that the OBJECT library
# `holder` compiles, made at the first call (in the folder of that call, with
# its options) and given the usage requirements of LINK.
function(quorvex_reuse_headers holder target)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINK" ${ARGN})
  if(NOT TARGET ${holder})
    set(_source ${PROJECT_BINARY_DIR}/${holder}.cpp)
    file(CONFIGURE OUTPUT ${_source} CONTENT "// only the precompiled headers\n")
    add_library(${holder} OBJECT ${_source})
    if(ARG_LINK)
      target_link_libraries(${holder} PRIVATE ${ARG_LINK})
    endif()
    target_precompile_headers(${holder} PRIVATE ${ARG_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# The library set, compiled by a target of its own so that no folder library
# waits for another.
function(quorvex_library_headers target)
  if(QUORVEX_PRECOMPILED_HEADERS)
    quorvex_reuse_headers(quorvex_library_headers ${target} HEADERS ${QUORVEX_LIBRARY_HEADERS})
  endif()
endfunction()

# The tests' set, compiled in the tests' folder with their options and the
# include folders and definitions of a test program; every test program of
# quorvex_test_folder reuses it.
function(quorvex_test_headers target)
  if(QUORVEX_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    quorvex_reuse_headers(quorvex_test_headers ${target} LINK quorvex_test_support
                          HEADERS <gtest/gtest.h> <gmock/gmock.h> ${QUORVEX_LIBRARY_HEADERS})
  endif()
endfunction()
