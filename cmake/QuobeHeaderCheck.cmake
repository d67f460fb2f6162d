# Every header of the libraries compiles on its own: one translation unit per header that includes
# it and nothing else. These units do without the shared precompiled header, which would supply the
# toolkit's declarations a header forgot to include, so each parses the toolkit's headers itself:
# that is why the target is not part of the default build. The test "headers.SelfContained" builds
# it; after the first run only the units of changed headers are compiled again.

set(_quobe_header_folders
    foundation ui framework richtextutils project documents formats build import tools mainframe app)
set(_quobe_header_units)
foreach(_folder ${_quobe_header_folders})
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${_folder}/*.h)
  foreach(_header ${_headers})
    string(MAKE_C_IDENTIFIER ${_header} _unit)
    set(_unit ${CMAKE_BINARY_DIR}/header_check/${_unit}.cpp)
    file(CONFIGURE OUTPUT ${_unit} CONTENT "#include \"${_header}\"\n" @ONLY)
    list(APPEND _quobe_header_units ${_unit})
  endforeach()
endforeach()

add_library(quobe_header_check OBJECT EXCLUDE_FROM_ALL ${_quobe_header_units})
# The application library carries every include directory and definition the libraries use.
target_link_libraries(quobe_header_check PRIVATE quobe_applib)
# Nothing is debugged here: the units only have to compile.
target_compile_options(quobe_header_check PRIVATE -g0)

if(QUOBE_BUILD_TESTS)
  add_test(NAME headers.SelfContained
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target quobe_header_check -j 8)
  set_tests_properties(headers.SelfContained PROPERTIES LABELS headless TIMEOUT 1800)
endif()
