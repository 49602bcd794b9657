# Helpers shared by every subsystem's CMakeLists.txt.

# Every build tree (tests, sanitizers, fuzzing, benchmarks) compiles through
# ccache when it is installed, so the trees share one object cache: ccache's
# own, where CCACHE_DIR and the user's ccache.conf say. A launcher given on
# the command line wins; -DSORATOBI_CCACHE=OFF compiles without one.
option(SORATOBI_CCACHE "Compile through ccache when it is installed" ON)
if(SORATOBI_CCACHE)
  find_program(SORATOBI_CCACHE_PROGRAM ccache)
  foreach(lang C CXX)
    if(SORATOBI_CCACHE_PROGRAM AND NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${SORATOBI_CCACHE_PROGRAM})
    endif()
  endforeach()
endif()

# Warnings are errors on our own code.
function(soratobi_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

if(SORATOBI_SANITIZE)
  # The vptr check misfires on objects whose type info lives in the Qt libraries.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()
if(SORATOBI_FUZZ)
  # Every library gets coverage instrumentation for the fuzzers.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()

# Separately loaded modules are installed in their own library folder; the
# program finds them there by the same folder seen from its own. The folder
# lies one level below lib/soratobi so that packaging does not take the
# modules for libraries of the system's search path (no ldconfig run).
include(GNUInstallDirs)
set(SORATOBI_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/soratobi/modules)
file(RELATIVE_PATH SORATOBI_MODULE_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBDIR}/soratobi/modules)
# The bundled sample data is installed in its own data folder, found the
# same way.
file(RELATIVE_PATH SORATOBI_DATA_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/soratobi)

# The libraries stand in a straight line; each links only libraries of its
# own layer or of layers before it. soratobi_check_layers() (called once
# every library exists) refuses a link that goes up the line.
set(SORATOBI_LAYERS common route gtfs stopname board lcd sound ticket options trip settings panel server
  app render)

# soratobi_add_library(NAME KIND LAYER SOURCES... [LIBS ...])
#   KIND is CORE (rules and file formats: QtCore, no widgets) or UI (widgets).
#   LAYER is one of SORATOBI_LAYERS. The library is registered so that the
#   program (all libraries) and the command-line tool (core libraries only)
#   pick it up. KIND SEPARATE is not registered: only the targets that name
#   it link it (a loaded module's code).
function(soratobi_add_library name kind layer)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT layer IN_LIST SORATOBI_LAYERS)
    message(FATAL_ERROR "${name}: unknown layer '${layer}' (one of ${SORATOBI_LAYERS})")
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  set_target_properties(${name} PROPERTIES SORATOBI_LAYER ${layer})
  set_property(GLOBAL APPEND PROPERTY SORATOBI_LAYERED_LIBS ${name})
  soratobi_warnings(${name})
  if(kind STREQUAL "CORE")
    set_property(GLOBAL APPEND PROPERTY SORATOBI_CORE_LIBS ${name})
  elseif(NOT kind STREQUAL "SEPARATE")
    set_property(GLOBAL APPEND PROPERTY SORATOBI_UI_LIBS ${name})
  endif()
endfunction()

# Every link between our libraries goes down the line (or stays in its layer).
function(soratobi_check_layers)
  get_property(libs GLOBAL PROPERTY SORATOBI_LAYERED_LIBS)
  foreach(lib ${libs})
    get_target_property(layer ${lib} SORATOBI_LAYER)
    list(FIND SORATOBI_LAYERS ${layer} rank)
    get_target_property(links ${lib} LINK_LIBRARIES)
    get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
    set(deps ${links} ${interface})
    list(REMOVE_DUPLICATES deps)
    foreach(dep IN LISTS deps)
      if(TARGET ${dep})
        get_target_property(dep_layer ${dep} SORATOBI_LAYER)
        if(dep_layer)
          list(FIND SORATOBI_LAYERS ${dep_layer} dep_rank)
          if(dep_rank GREATER rank)
            list(APPEND upward "${lib} (layer ${layer}) links ${dep} (layer ${dep_layer})")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
  if(upward)
    list(JOIN upward "\n  " text)
    message(FATAL_ERROR "Links up the line of libraries (${SORATOBI_LAYERS}):\n  ${text}")
  endif()
endfunction()

# Writes the links between our targets, as CMake has them, to FILE: one line
# a target, the layered libraries in the order of the line and then the
# programs and modules named in ARGN. docs/architecture.md shows this file
# (scripts/library-graph copies it there; a test compares the two).
function(soratobi_write_library_graph file)
  get_property(libs GLOBAL PROPERTY SORATOBI_LAYERED_LIBS)
  set(ordered "")
  foreach(layer ${SORATOBI_LAYERS})
    foreach(lib ${libs})
      get_target_property(lib_layer ${lib} SORATOBI_LAYER)
      if(lib_layer STREQUAL layer)
        list(APPEND ordered ${lib})
      endif()
    endforeach()
  endforeach()
  list(APPEND ordered ${ARGN})
  set(text "")
  foreach(target ${ordered})
    get_target_property(layer ${target} SORATOBI_LAYER)
    if(NOT layer)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        set(layer "program")
      else()
        set(layer "module")
      endif()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    set(ours "")
    foreach(dep IN LISTS links)
      if(TARGET ${dep} AND dep MATCHES "^soratobi_")
        list(APPEND ours ${dep})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES ours)
    list(JOIN ours " " ours_text)
    if(ours_text STREQUAL "")
      set(ours_text "-")
    endif()
    string(APPEND text "${target} (${layer}): ${ours_text}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()

# soratobi_add_test(NAME SOURCES... LIBS ...)
#   One QtTest executable, registered with CTest, run offscreen with SDL's
#   dummy audio driver so sounds really play without a device, with its
#   caches (speech made ahead) in the build tree, not the user's. Every test
#   links the shared doubles and fixtures (tests/support).
function(soratobi_add_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS} soratobi_test_support)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  soratobi_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;SORATOBI_SOURCE_DIR=${PROJECT_SOURCE_DIR};SORATOBI_BUILD_DIR=${CMAKE_BINARY_DIR};XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
endfunction()

# soratobi_add_fuzzer(NAME SOURCES... LIBS ...): a libFuzzer target (clang,
# configured with -DSORATOBI_FUZZ=ON). Seeds: fuzz/corpus/<NAME>/.
function(soratobi_add_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  soratobi_warnings(${name})
endfunction()

# soratobi_add_benchmark(NAME SOURCES... LIBS ...): a Google Benchmark program
# with a QApplication (bench/QtBenchmarkMain.cpp).
function(soratobi_add_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/bench/QtBenchmarkMain.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${A_LIBS} Qt6::Widgets)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  soratobi_warnings(${name})
endfunction()
