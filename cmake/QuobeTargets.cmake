# Shared settings for every target of ours: warnings, the precompiled toolkit
# headers, and helpers that keep each folder's CMakeLists.txt short.

add_library(quobe_warnings INTERFACE)
target_compile_options(quobe_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow -Wsuggest-override -Wno-deprecated-copy>)

# One precompiled header for the toolkit; every other target reuses it, which
# needs identical compile flags, so all targets get them through quobe_common.
add_library(quobe_common INTERFACE)
target_link_libraries(quobe_common INTERFACE quobe_wx quobe_warnings)

add_library(quobe_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(quobe_pch PUBLIC quobe_common)
target_precompile_headers(quobe_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/quobe_pch.h)

# quobe_library(NAME [EXCLUDE regex] DEPENDS libs...): a static library of every
# source in the folder and its direct subfolders. Dependencies are private: every library of ours
# shares the source root as its include folder and the common compile settings, so a library's
# users need nothing of what it uses but the link, which static libraries pass on by themselves.
function(quobe_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPENDS;SOURCES" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  if(ARG_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT _src AND NOT ARG_SOURCES)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)  # a folder whose code has not arrived yet
  endif()
  add_library(${name} STATIC ${_src} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC quobe_common PRIVATE ${ARG_DEPENDS})
  target_precompile_headers(${name} REUSE_FROM quobe_pch)
endfunction()

function(quobe_use_pch target)
  target_link_libraries(${target} PRIVATE quobe_common)
  target_precompile_headers(${target} REUSE_FROM quobe_pch)
endfunction()
