# The layer table: the folders each folder's files may include directly. The
# folder libraries link exactly these; the test Layers.Includes holds the
# includes to it.
set(QUORVEX_LAYER_TABLE ${CMAKE_CURRENT_LIST_DIR}/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVEX_LAYER_TABLE})

# The library of a folder of the layer table.
function(quorvex_layer_target folder out)
  if(folder MATCHES "^(Foundation|Graphics|Interface|Platform)$")
    string(TOLOWER "ravlin_${folder}" _target)
    set(${out} ${_target} PARENT_SCOPE)
  elseif(folder STREQUAL "Jpeg")
    set(${out} ravlin_jpeg PARENT_SCOPE)
  elseif(folder STREQUAL "MoreAPI")
    set(${out} ravlin_moreapi PARENT_SCOPE)
  elseif(folder STREQUAL "BubbleAndMolecules")
    set(${out} editor_molecules PARENT_SCOPE)
  else()
    string(TOLOWER "editor_${folder}" _target)
    set(${out} ${_target} PARENT_SCOPE)
  endif()
endfunction()

# The libraries of the folders `folder` stands on, from the layer table.
function(quorvex_layer_deps folder out)
  file(STRINGS ${QUORVEX_LAYER_TABLE} _line REGEX "^${folder}:")
  list(LENGTH _line _count)
  if(NOT _count EQUAL 1)
    message(FATAL_ERROR "${folder} needs exactly one line in ${QUORVEX_LAYER_TABLE}")
  endif()
  string(REGEX REPLACE "^${folder}:([^#]*).*$" "\\1" _names "${_line}")
  separate_arguments(_names UNIX_COMMAND "${_names}")
  set(_targets "")
  foreach(_name ${_names})
    quorvex_layer_target(${_name} _target)
    list(APPEND _targets ${_target})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# One static library per source folder; sources are picked up by glob so that
# adding a file never needs an edit here. It links the libraries of the
# folders the layer table lets it include, and the outside libraries DEPS.
function(quorvex_folder_library target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  quorvex_glob(_sources ${dir}/*.cpp ${dir}/*.c)
  foreach(_skip ${ARG_EXCLUDE})
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${_skip})
  endforeach()
  if(NOT _sources)
    # A folder whose code has not been written yet still gives a library.
    # Written only when missing or different, so configuring again does not
    # touch it and relink everything that uses the library.
    set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(CONFIGURE OUTPUT ${_stub} CONTENT "// no sources yet\n")
    set(_sources ${_stub})
  endif()
  if(QUORVEX_SHARED_LIBS)
    add_library(${target} SHARED ${_sources})
  else()
    add_library(${target} STATIC ${_sources})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  get_filename_component(_folder ${dir} NAME)
  quorvex_layer_deps(${_folder} _layer_deps)
  if(_layer_deps)
    target_link_libraries(${target} PUBLIC ${_layer_deps})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  quorvex_library_headers(${target})
endfunction()

# Each test source becomes its own executable and CTest test, so one suite
# failing to build or crashing does not hide the others.
function(quorvex_test_folder dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  quorvex_glob(_tests ${dir}/*Test.cpp ${dir}/*Tests.cpp)
  get_filename_component(_area ${dir} NAME)
  foreach(_src ${_tests})
    get_filename_component(_name ${_src} NAME_WE)
    set(_exe test_${_area}_${_name})
    add_executable(${_exe} ${_src})
    target_link_libraries(${_exe} PRIVATE quorvex_test_support ${ARG_LIBS})
    quorvex_test_headers(${_exe})
    add_test(NAME ${_area}.${_name} COMMAND ${_exe})
    set_tests_properties(${_area}.${_name} PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORVEX_RESOURCE_DIR=${PROJECT_BINARY_DIR}/resources")
  endforeach()
endfunction()
