# Source files are picked up by glob, and a file added to or removed from a
# globbed folder configures the build again by itself. CMake's own way
# (CONFIGURE_DEPENDS) starts a CMake process on every build, even one with
# nothing to do. Here the build instead watches the globbed folders: Ninja
# sees a folder change when a file in it is added, removed or renamed (and
# when an editor saves through a temporary file). Only then does it list the
# globs again (cmake/GlobListing.cmake), and it configures again only when
# that listing differs from the one the build was configured with. (Ninja,
# which every preset uses, lists before it checks whether to configure; a
# Unix Makefiles build would see an added file one build later.)

include(${CMAKE_CURRENT_LIST_DIR}/GlobListing.cmake)

set(QUORVEX_GLOB_EXPRESSIONS ${PROJECT_BINARY_DIR}/globs/expressions.cmake)
set(QUORVEX_GLOB_LISTING ${PROJECT_BINARY_DIR}/globs/listing.txt)

# Sets `out` to the files matching PATTERNS (absolute, or relative to the
# current source folder), sorted; RECURSE searches the subfolders too.
function(quorvex_glob out)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  set(_kind GLOB)
  if(ARG_RECURSE)
    set(_kind GLOB_RECURSE)
  endif()
  set(_all "")
  foreach(_pattern ${ARG_UNPARSED_ARGUMENTS})
    get_filename_component(_pattern ${_pattern} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY QUORVEX_GLOBS "${_kind}|${_pattern}")
    quorvex_glob_files(_files ${_kind} ${_pattern})
    list(APPEND _all ${_files})
  endforeach()
  list(SORT _all)
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# Called once at the end of the top CMakeLists.txt, after every glob: writes
# the globs and their listing into the build folder and makes the build
# list them again when a globbed folder changes.
function(quorvex_watch_globs)
  get_property(_globs GLOBAL PROPERTY QUORVEX_GLOBS)
  file(CONFIGURE OUTPUT ${QUORVEX_GLOB_EXPRESSIONS}
       CONTENT "set(QUORVEX_GLOBS \"${_globs}\")\n" @ONLY)
  quorvex_write_glob_listing(${QUORVEX_GLOB_EXPRESSIONS} ${QUORVEX_GLOB_LISTING})
  # Run again when a folder of its depfile changes; the listing is
  # rewritten only when it changes (Ninja's restat), so a folder touched
  # without a file added or removed configures nothing.
  add_custom_command(OUTPUT ${QUORVEX_GLOB_LISTING}
    COMMAND ${CMAKE_COMMAND} -DQUORVEX_GLOB_EXPRESSIONS=${QUORVEX_GLOB_EXPRESSIONS}
            -DQUORVEX_GLOB_LISTING=${QUORVEX_GLOB_LISTING}
            -P ${PROJECT_SOURCE_DIR}/cmake/GlobListing.cmake
    DEPENDS ${QUORVEX_GLOB_EXPRESSIONS} ${PROJECT_SOURCE_DIR}/cmake/GlobListing.cmake
    DEPFILE ${QUORVEX_GLOB_LISTING}.d
    COMMENT "Listing the globbed source folders again"
    VERBATIM)
  add_custom_target(quorvex_glob_listing ALL DEPENDS ${QUORVEX_GLOB_LISTING})
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVEX_GLOB_LISTING})
endfunction()
