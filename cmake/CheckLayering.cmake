# Fails when a library of ours includes a header of, or depends in CMake on, a library above it.
# Run as a test: cmake -DSOURCE_DIR=... -DLAYERS="a;b=c;d" -P CheckLayering.cmake
#
# LAYERS lists the source folders from the bottom up; folders joined by "=" form one layer (their
# code is compiled into one library and may use each other). The launcher uses none of ours.

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayering needs SOURCE_DIR and LAYERS")
endif()

# Every folder's layer index, and every library target's folder.
set(_index 0)
set(_folders "")
foreach(_layer IN LISTS LAYERS)
  string(REPLACE "=" ";" _members "${_layer}")
  foreach(_folder IN LISTS _members)
    set(_layer_of_${_folder} ${_index})
    list(APPEND _folders ${_folder})
  endforeach()
  math(EXPR _index "${_index} + 1")
endforeach()

set(_faults "")

foreach(_folder IN LISTS _folders)
  set(_own ${_layer_of_${_folder}})
  file(GLOB_RECURSE _sources "${SOURCE_DIR}/${_folder}/*.cpp" "${SOURCE_DIR}/${_folder}/*.h"
       "${SOURCE_DIR}/${_folder}/*.inc")
  foreach(_source IN LISTS _sources)
    file(STRINGS "${_source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" _used "${_line}")
      if(NOT DEFINED _layer_of_${_used})
        continue()
      endif()
      if(_layer_of_${_used} GREATER _own OR (_folder STREQUAL "launcher" AND NOT _used STREQUAL "launcher"))
        file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_source}")
        string(STRIP "${_line}" _line)
        list(APPEND _faults "${_rel}: ${_line} (${_folder} may not use ${_used})")
      endif()
    endforeach()
  endforeach()

  # The CMake dependencies: every quobe_ library a folder's CMakeLists.txt names must lie below.
  if(EXISTS "${SOURCE_DIR}/${_folder}/CMakeLists.txt")
    file(READ "${SOURCE_DIR}/${_folder}/CMakeLists.txt" _cmake)
    string(REGEX REPLACE "#[^\n]*" "" _cmake "${_cmake}")
    string(REGEX MATCHALL "quobe_[a-z]+" _targets "${_cmake}")
    foreach(_target IN LISTS _targets)
      string(REGEX REPLACE "^quobe_" "" _used "${_target}")
      if(_used STREQUAL "applib")
        set(_used app)
      elseif(_used STREQUAL "launcherlib")
        set(_used launcher)
      endif()
      if(DEFINED _layer_of_${_used} AND _layer_of_${_used} GREATER _own)
        list(APPEND _faults "${_folder}/CMakeLists.txt: ${_target} (${_folder} may not use ${_used})")
      endif()
    endforeach()
  endif()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(LENGTH _faults _count)
  string(REPLACE ";" "\n  " _text "${_faults}")
  message(FATAL_ERROR "${_count} use(s) of a higher library:\n  ${_text}")
endif()
message(STATUS "No library uses one above it.")
