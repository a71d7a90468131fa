# Shared build settings for every Quendrix target.

add_library(qx_options INTERFACE)
target_compile_options(qx_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(qx_options INTERFACE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(qx_options INTERFACE QT_NO_FOREACH)
if(QX_SANITIZE)
  target_compile_options(qx_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qx_options INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled Qt headers: built once in a small object library and reused by
# every target that has the same flags.
set(QX_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash> <QtCore/QObject>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QPoint> <QtCore/QRect>
  <QtGui/QColor> <QtGui/QPainter> <QtGui/QFont>
  <memory> <vector> <string> <functional> <algorithm> <stdexcept> <cstdint> <cmath>)

# qx_library(<name> [UI] SOURCES ... [DEPS ...])
# A static library with the project's options; UI libraries get Qt Widgets.
function(qx_library name)
  cmake_parse_arguments(A "UI" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC qx_options Qt6::Core Qt6::Gui ${A_DEPS})
  if(A_UI)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
  target_precompile_headers(${name} PRIVATE ${QX_PCH_HEADERS})
endfunction()

# qx_test(<name> SOURCES ... DEPS ...)
# One GoogleTest program; each test case becomes its own CTest test so that
# ctest -j runs them in parallel. Tests run headless.
function(qx_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE qx_test_support ${A_DEPS})
  target_precompile_headers(${name} PRIVATE ${QX_PCH_HEADERS} <gtest/gtest.h>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    DISCOVERY_TIMEOUT 60)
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
  get_target_property(links ${target} LINK_LIBRARIES)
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
