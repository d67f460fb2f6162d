# Every outside library comes from the system; each is wrapped in an INTERFACE
# target whose include directories are SYSTEM so our warnings stay about our code.

find_package(PkgConfig REQUIRED)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS richtext aui html xml net stc propgrid ribbon adv qa core base)
add_library(quobe_wx INTERFACE)
target_include_directories(quobe_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(quobe_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(quobe_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(quobe_wx INTERFACE ${wxWidgets_LIBRARIES})

pkg_check_modules(WXSQLITE3 REQUIRED IMPORTED_TARGET wxsqlite3-3.2)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(CMARKGFM REQUIRED IMPORTED_TARGET libcmark-gfm)
# The font engine the toolkit draws with, asked whether it reads a font file.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

if(QUOBE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QUOBE_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
