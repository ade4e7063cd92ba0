# The listing of the source globs (see Globs.cmake): read by the configure,
# and run as a script (cmake -P) by the build when a globbed folder changes.

# Splits a glob as Globs.cmake records it ("GLOB|/folder/*.cpp") into its
# kind and pattern.
macro(quorvex_glob_parts glob kind pattern)
  string(REGEX REPLACE "^([A-Z_]+)\\|(.*)$" "\\1" ${kind} "${glob}")
  string(REGEX REPLACE "^([A-Z_]+)\\|(.*)$" "\\2" ${pattern} "${glob}")
endmacro()

# Sets `out` to the files that one glob of kind GLOB or GLOB_RECURSE matches.
function(quorvex_glob_files out kind pattern)
  file(${kind} _files ${pattern})
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# Sets `out` to every folder below the folder of a recursive glob's pattern.
function(quorvex_glob_subfolders out pattern)
  get_filename_component(_folder ${pattern} DIRECTORY)
  file(GLOB_RECURSE _below LIST_DIRECTORIES true ${_folder}/*)
  set(_folders "")
  foreach(_path ${_below})
    if(IS_DIRECTORY ${_path})
      list(APPEND _folders ${_path})
    endif()
  endforeach()
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()

# Writes the listing of the globs in `expressions` to `listing`, leaving the
# file untouched when it has not changed. With a third argument, also writes
# that depfile naming the folders the globs look into (each glob's folder,
# and every folder under a recursive one, so a new subfolder is watched from
# the listing that finds it on), so that the build lists again when one of
# them changes. A folder of the depfile that has gone away makes the build
# list again instead of failing.
function(quorvex_write_glob_listing expressions listing)
  include(${expressions})
  set(_content "")
  set(_folders "")
  foreach(_glob ${QUORVEX_GLOBS})
    quorvex_glob_parts("${_glob}" _kind _pattern)
    quorvex_glob_files(_files ${_kind} ${_pattern})
    get_filename_component(_folder ${_pattern} DIRECTORY)
    if(IS_DIRECTORY ${_folder})
      list(APPEND _folders ${_folder})
    endif()
    if(_kind STREQUAL "GLOB_RECURSE")
      quorvex_glob_subfolders(_below ${_pattern})
      list(APPEND _folders ${_below})
    endif()
    list(SORT _files)
    string(APPEND _content "${_glob}\n")
    foreach(_file ${_files})
      string(APPEND _content "  ${_file}\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${listing} CONTENT "${_content}" @ONLY)
  if(ARGC GREATER 2)
    list(REMOVE_DUPLICATES _folders)
    list(TRANSFORM _folders REPLACE " " "\\\\ ")
    list(JOIN _folders " \\\n  " _dependencies)
    file(WRITE ${ARGV2} "${listing}: \\\n  ${_dependencies}\n")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quorvex_write_glob_listing(${QUORVEX_GLOB_EXPRESSIONS} ${QUORVEX_GLOB_LISTING} ${QUORVEX_GLOB_LISTING}.d)
endif()
