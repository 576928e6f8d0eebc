# Precompiled headers. Qt's and GoogleTest's headers are most of every file's compile time, so each target
# reuses one of three precompiled sets instead of parsing them again per file:
#   fx_pch_core     QtCore and the standard library, for the logic libraries (they may not see QtWidgets);
#   fx_pch_widgets  the above with QtGui and QtWidgets, for targets that link Qt Widgets themselves;
#   fx_pch_test     the above with GoogleTest, for everything under tests/ (built without optimisation: a
#                   test's own code is not what makes it slow, and -O0 compiles a third faster). QtTest stays
#                   out: its headers test macros that Qt defines per target (QT_TESTCASE_SOURCEDIR).
# A set is reused only by targets compiled with the same options; fx_use_pch picks one by what the target links.
# A target whose options do not match gets a warning (never an error) and compiles without the set.
option(FX_PCH "Build with precompiled headers" ON)

set(FX_PCH_CORE <algorithm> <functional> <memory> <optional> <string> <utility> <vector> <QtCore/QtCore>)
set(FX_PCH_WIDGETS ${FX_PCH_CORE} <QtGui/QtGui> <QtWidgets/QtWidgets>)
set(FX_PCH_TEST ${FX_PCH_WIDGETS} <gtest/gtest.h>)

function(fx_define_pch)
  if(NOT FX_PCH)
    return()
  endif()
  set(empty ${CMAKE_SOURCE_DIR}/cmake/pch/empty.cpp)
  add_library(fx_pch_core STATIC ${empty})
  target_link_libraries(fx_pch_core PRIVATE Qt6::Core fx_compile_settings)
  target_precompile_headers(fx_pch_core PRIVATE ${FX_PCH_CORE})
  add_library(fx_pch_widgets STATIC ${empty})
  target_link_libraries(fx_pch_widgets PRIVATE Qt6::Widgets fx_compile_settings)
  target_precompile_headers(fx_pch_widgets PRIVATE ${FX_PCH_WIDGETS})
  target_compile_options(fx_compile_settings INTERFACE -Wno-error=invalid-pch)
  if(FX_BUILD_TESTS)
    add_library(fx_pch_test STATIC ${empty})
    target_link_libraries(fx_pch_test PRIVATE Qt6::Widgets GTest::gtest fx_compile_settings)
    target_precompile_headers(fx_pch_test PRIVATE ${FX_PCH_TEST})
    target_compile_options(fx_pch_test PRIVATE -O0)
  endif()
endfunction()

# Gives every library and program defined under DIR its precompiled set (the test set and -O0 under tests/).
function(fx_use_pch dir)
  if(NOT FX_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(kind ${t} TYPE)
    if(NOT (kind STREQUAL "STATIC_LIBRARY" OR kind STREQUAL "EXECUTABLE") OR t MATCHES "^fx_pch_")
      continue()
    endif()
    get_target_property(links ${t} LINK_LIBRARIES)
    string(FIND "${dir}/" "${CMAKE_SOURCE_DIR}/tests/" under_tests)
    if(under_tests EQUAL 0 AND TARGET fx_pch_test)
      # The set's own definitions (Qt Gui's, GoogleTest's) must be the target's too: a test helper that links
      # neither compiles without it.
      if(links MATCHES "fx_test_support|GTest::gtest")
        target_precompile_headers(${t} REUSE_FROM fx_pch_test)
      endif()
      target_compile_options(${t} PRIVATE -O0)
    elseif(links MATCHES "Qt6::Widgets")
      target_precompile_headers(${t} REUSE_FROM fx_pch_widgets)
    else()
      target_precompile_headers(${t} REUSE_FROM fx_pch_core)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    # The fuzz targets compile with flags of their own (libFuzzer, assertions), which a shared set cannot match.
    if(NOT d MATCHES "/fuzz$")
      fx_use_pch(${d})
    endif()
  endforeach()
endfunction()
