# Shared build settings for every Quendrix target.

add_library(qx_options INTERFACE)
target_compile_options(qx_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(qx_options INTERFACE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(qx_options INTERFACE QT_NO_FOREACH)
if(QX_SANITIZE STREQUAL "thread")
  target_compile_options(qx_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(qx_options INTERFACE -fsanitize=thread)
elseif(QX_SANITIZE)
  target_compile_options(qx_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qx_options INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled headers: one for the libraries and one for the test code,
# each built once in a small object library and reused by every target of
# its kind. GCC takes a precompiled header only where it was built with the
# same code generation flags (-O level, -fPIC, sanitizers) and the same
# values of the macros its headers test (QT_NO_DEBUG, QT_NO_FOREACH, NDEBUG,
# GTEST_HAS_PTHREAD); the host links what its users link for these. The
# QT_<MODULE>_LIB macros differ between targets, but the headers below test
# none of them (QtTest does, so it stays out). -Winvalid-pch reports a
# precompiled header GCC refused.
set(QX_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash> <QtCore/QObject>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QPoint> <QtCore/QRect>
  <QtGui/QColor> <QtGui/QPainter> <QtGui/QFont>
  <memory> <vector> <string> <functional> <algorithm> <stdexcept> <cstdint> <cmath>)
set(QX_TEST_PCH_HEADERS ${QX_PCH_HEADERS} <limits>
  <QtWidgets/QApplication> <QtWidgets/QWidget> <gtest/gtest.h>)

# The test code (test programs, their support library and the tools beside
# them) is compiled with these options instead of the build type's -O level:
# unoptimised test code builds a third faster and the code under test stays
# optimised.
set(QX_TEST_COMPILE_OPTIONS -O0 CACHE STRING "Compile options of the test code")

file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/qx_pch.cpp"
  CONTENT "// Host of a shared precompiled header (cmake/Quendrix.cmake).\n")

function(qx_pch_host name)
  add_library(${name} OBJECT "${CMAKE_BINARY_DIR}/qx_pch.cpp")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

qx_pch_host(qx_pch_library qx_options Qt6::Core Qt6::Gui)
target_precompile_headers(qx_pch_library PRIVATE ${QX_PCH_HEADERS})

# qx_test_code(<target>): compiles <target> as test code.
function(qx_test_code target)
  if(NOT TARGET qx_pch_test)
    qx_pch_host(qx_pch_test qx_options Qt6::Widgets GTest::gtest)
    target_compile_options(qx_pch_test PRIVATE ${QX_TEST_COMPILE_OPTIONS})
    target_precompile_headers(qx_pch_test PRIVATE ${QX_TEST_PCH_HEADERS})
  endif()
  target_compile_options(${target} PRIVATE ${QX_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM qx_pch_test)
endfunction()

# Unity builds: with QX_UNITY on (tools/setup sets it unless QX_DEV=1), a
# library marked UNITY and every test program compile their sources in
# batches of eight, each batch one translation unit. Our sources are small
# and share heavy headers, so a cold build takes far less time; file-local
# names must therefore differ within such a library or test program.
option(QX_UNITY "Compile the libraries marked UNITY and the test programs in batches" OFF)

# A batch includes its sources as if they were headers, so GCC would warn
# of every class with a base or field of a file-local type; within one
# batch such a type is no less local than in its own file.
function(qx_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# qx_library(<name> [UI] [UNITY] SOURCES ... [DEPS ...])
# A static library with the project's options; UI libraries get Qt Widgets.
function(qx_library name)
  cmake_parse_arguments(A "UI;UNITY" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  if(A_UNITY AND QX_UNITY)
    qx_unity(${name})
  endif()
  target_link_libraries(${name} PUBLIC qx_options Qt6::Core Qt6::Gui ${A_DEPS})
  if(A_UI)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
  target_precompile_headers(${name} REUSE_FROM qx_pch_library)
endfunction()

# Environment of every test: headless, the test data, and under the
# sanitizers their options (tests/sanitizer.supp lists the leaks of the
# system libraries that are not ours to mend, tests/tsan.supp the races
# ThreadSanitizer reports inside uninstrumented libraries).
set(QX_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "QX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
if(QX_SANITIZE STREQUAL "thread")
  list(APPEND QX_TEST_ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1")
elseif(QX_SANITIZE)
  # intercept_tls_get_addr=0: Debian 12's sanitizer runtime (GCC 12) takes
  # a thread-local block of a loaded library that happens to start 16 bytes
  # into a page for one with an old glibc header and reads a bogus range
  # from before it; the leak check at exit then crashes in its tracer
  # ("Tracer caught signal 11") after every test has passed.
  list(APPEND QX_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:intercept_tls_get_addr=0"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# qx_test(<name> [SHARDS <n>] SOURCES ... DEPS ...)
# One GoogleTest program, run by ctest as <n> shards (default 2), each a
# process that runs every n-th test case (GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX): far fewer processes than one per case, and ctest -j
# still spreads a long program over the cores. A program with many slow
# cases gets more shards; their COST makes ctest start them first. The
# shards are named <name>.0 ... <name>.<n-1>; the cases a program lists
# are read when it runs, so cases added later are run without configuring
# again. Tests run headless.
function(qx_test name)
  cmake_parse_arguments(A "" "SHARDS" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SHARDS)
    set(A_SHARDS 2)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE qx_test_support ${A_DEPS})
  qx_test_code(${name})
  if(QX_SANITIZE STREQUAL "thread")
    # Child processes started past ThreadSanitizer's clone wrapper (see the
    # file).
    set(spawn "${PROJECT_SOURCE_DIR}/tests/support/TsanChildProcess.cpp")
    target_sources(${name} PRIVATE "${spawn}")
    set_source_files_properties("${spawn}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  if(QX_UNITY)
    qx_unity(${name})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  math(EXPR last "${A_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name})
    set_tests_properties(${name}.${shard} PROPERTIES
      ENVIRONMENT "${QX_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard}"
      COST ${A_SHARDS})
  endforeach()
endfunction()

# qx_check_links(<layer target>... NOT <higher target>...)
# Stops the configuration when a target of a lower layer links, directly or
# through its dependencies, a target of a higher one (the families, the
# front panel and the recorders never link the workbench).
function(qx_collect_links target out)
  set(seen ${${out}})
  if(NOT TARGET ${target} OR target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    # A group of libraries (hardware_usb_daq ...) passes them on to its users.
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  if(links)
    foreach(link IN LISTS links)
      qx_collect_links(${link} seen)
    endforeach()
  endif()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(qx_check_links)
  cmake_parse_arguments(A "" "" "NOT" ${ARGN})
  foreach(target IN LISTS A_UNPARSED_ARGUMENTS)
    set(reached "")
    qx_collect_links(${target} reached)
    foreach(higher IN LISTS A_NOT)
      if(higher IN_LIST reached)
        message(FATAL_ERROR "${target} links ${higher}, a target of a higher layer")
      endif()
    endforeach()
  endforeach()
endfunction()

# Moc runs only for the targets that need it: a target whose sources, or the
# headers beside them (Foo.h beside Foo.cpp, where moc looks too), declare a
# Q_OBJECT, Q_GADGET or Q_NAMESPACE. Every other target would get an empty
# moc file to generate and compile. qx_automoc_where_needed(<folder>) decides
# it for every target of the folder and of those below it, once they are all
# defined. A class that becomes a Q_OBJECT in a target without one takes a
# new cmake run (until then the link misses its vtable and staticMetaObject).
function(qx_needs_moc target out)
  set(${out} OFF PARENT_SCOPE)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  if(NOT sources)
    return()
  endif()
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${folder}")
    set(files "${source}")
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      get_filename_component(dir "${source}" DIRECTORY)
      get_filename_component(base "${source}" NAME_WLE)
      list(APPEND files "${dir}/${base}.h" "${dir}/${base}.hpp")
    endif()
    foreach(file IN LISTS files)
      if(EXISTS "${file}" AND NOT IS_DIRECTORY "${file}" AND file MATCHES "\\.(cpp|cc|cxx|h|hpp)$")
        file(STRINGS "${file}" declared REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(declared)
          set(${out} ON PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

function(qx_automoc_where_needed folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      qx_needs_moc(${target} needed)
      set_property(TARGET ${target} PROPERTY AUTOMOC ${needed})
    endif()
  endforeach()
  get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS below)
    qx_automoc_where_needed("${sub}")
  endforeach()
endfunction()
