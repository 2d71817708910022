# What keeps the build short: precompiled headers, and the test programs compiled
# in batches of files (the flags of test code are set in the top CMakeLists.txt).
#
# Precompiled headers. The C++ standard library's and Qt's headers that nearly
# every file includes take most of a file's compile time (about four of five
# seconds for a file of the program, and a third of a test's). They are compiled
# once for each kind of target below and shared by every target of that kind
# (REUSE_FROM): the code compiled is the same as without them.
#   core     targets that use Qt Core, not Qt Widgets
#   widgets  targets that use Qt Widgets
#   tests    test programs that use Qt Widgets and GoogleTest
# A target that uses none of them (the music library, the starter), or that has C
# files among its sources, is left as it is.
option(QUILTMARK_PCH "Precompile the headers most files include" ON)
# Test programs are compiled as "unity" batches of this many files each (0: one by
# one): a test file's own code compiles quickly at -O1, and what is left of its
# time is the headers it shares with its neighbours. The program's own files are
# always compiled one by one.
set(QUILTMARK_TEST_UNITY 8 CACHE STRING "Files per batch of a test program (0: no batches)")

set(quiltmark_pch_core
    <algorithm> <cstdint> <functional> <memory> <optional> <string> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QString> <QStringList>)
set(quiltmark_pch_widgets ${quiltmark_pch_core}
    <QCoreApplication> <QGuiApplication> <QImage> <QPainter> <QPointer> <QTimer> <QWidget>)
set(quiltmark_pch_tests ${quiltmark_pch_widgets}
    <gtest/gtest.h> <QApplication> <QProcess> <QTemporaryDir> <QThread>)

# Whether `target` links `wanted`, directly or through the libraries it links.
function(quiltmark_links target wanted result)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
    endif()
    if(current STREQUAL wanted OR aliased STREQUAL wanted)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT current MATCHES "::")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:x> and the like: the target inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      list(APPEND todo ${link})
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Every target defined in `dir` and its subfolders.
function(quiltmark_targets_in dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quiltmark_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the project the precompiled headers of its kind.
# Called once all targets exist.
function(quiltmark_precompile_headers)
  if(NOT QUILTMARK_PCH)
    return()
  endif()
  quiltmark_targets_in(${CMAKE_SOURCE_DIR} targets)
  # Each kind's headers are compiled as part of a target that compiles nothing else.
  set(host ${CMAKE_BINARY_DIR}/pch_host.cpp)
  file(WRITE ${host} "// The target that owns a set of precompiled headers (cmake/build_time.cmake).\n")
  set(kinds core widgets)
  if(TARGET GTest::gtest)
    list(APPEND kinds tests)
  endif()
  foreach(kind IN LISTS kinds)
    add_library(qm_pch_${kind} OBJECT ${host})
    target_precompile_headers(qm_pch_${kind} PRIVATE ${quiltmark_pch_${kind}})
  endforeach()
  target_link_libraries(qm_pch_core PRIVATE Qt6::Core)
  target_link_libraries(qm_pch_widgets PRIVATE Qt6::Widgets)
  if(TARGET qm_pch_tests)
    target_link_libraries(qm_pch_tests PRIVATE Qt6::Widgets GTest::gtest)
    if(QUILTMARK_TEST_COMPILE_OPTIONS)
      target_compile_options(qm_pch_tests PRIVATE ${QUILTMARK_TEST_COMPILE_OPTIONS})
    endif()
  endif()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR NOT sources MATCHES "\\.cpp" OR sources MATCHES "\\.c(;|$)" OR target MATCHES "^qm_pch_")
      continue()
    endif()
    quiltmark_links(${target} Qt6::Widgets widgets)
    quiltmark_links(${target} Qt6::Core core)
    quiltmark_links(${target} GTest::gtest gtest)
    if(gtest AND widgets)
      set(kind tests)
    elseif(gtest)
      continue()
    elseif(widgets)
      set(kind widgets)
    elseif(core)
      set(kind core)
    else()
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM qm_pch_${kind})
    if(kind STREQUAL "tests" AND QUILTMARK_TEST_UNITY)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUILTMARK_TEST_UNITY})
    endif()
  endforeach()
endfunction()
