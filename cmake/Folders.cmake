# One static library per source folder; sources are picked up by glob so that
# adding a file never needs an edit here.
function(quorvex_folder_library target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.c)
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
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# Each test source becomes its own executable and CTest test, so one suite
# failing to build or crashing does not hide the others.
function(quorvex_test_folder dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/*Test.cpp ${dir}/*Tests.cpp)
  get_filename_component(_area ${dir} NAME)
  foreach(_src ${_tests})
    get_filename_component(_name ${_src} NAME_WE)
    set(_exe test_${_area}_${_name})
    add_executable(${_exe} ${_src})
    target_link_libraries(${_exe} PRIVATE quorvex_test_support ${ARG_LIBS})
    add_test(NAME ${_area}.${_name} COMMAND ${_exe})
    set_tests_properties(${_area}.${_name} PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORVEX_RESOURCE_DIR=${PROJECT_BINARY_DIR}/resources")
  endforeach()
endfunction()
