# Compiler launcher and linker choices that keep builds fast; none of them
# changes what is built.

find_program(QUOBE_CCACHE ccache)
if(QUOBE_CCACHE)
  # base_dir and nohashdir let a fresh clone in another folder reuse the cache;
  # the sloppiness is what a precompiled header needs to be cacheable at all.
  set(_quobe_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${QUOBE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_quobe_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${_quobe_launcher})
endif()

find_program(QUOBE_MOLD mold)
if(QUOBE_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=mold)
endif()
