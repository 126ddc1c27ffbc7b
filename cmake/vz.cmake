# One library per source folder (once it holds code); each links the layers
# built before it and its own external libraries.
function(vz_add_layer layer)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/src/${layer}/*.h)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  add_library(vz_${layer} STATIC ${srcs})
  target_include_directories(vz_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set(deps ${VZ_LIBS})
  foreach(d IN LISTS VZ_DEPS_${layer})
    if(NOT d MATCHES "^vz_")
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(vz_${layer} PUBLIC ${deps})
  set(externals ${VZ_EXTERNALS})
  list(FILTER deps EXCLUDE REGEX "^vz_")
  list(APPEND externals ${deps})
  list(REMOVE_DUPLICATES externals)
  vz_pch_tier(${layer} tier)
  vz_precompile(vz_${layer} ${tier} LIBS ${externals})
  set(VZ_LIBS ${VZ_LIBS} vz_${layer} PARENT_SCOPE)
  set(VZ_EXTERNALS ${externals} PARENT_SCOPE)
endfunction()

# One test executable per test folder. TOGETHER names a test suite whose
# tests share what their program starts once (a print scheduler): they are
# left out of the one-test-per-entry discovery, and the caller runs them in
# one entry of their own.
function(vz_add_layer_tests layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TOGETHER" "")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT srcs OR NOT TARGET vz_${layer})
    return()
  endif()
  add_executable(test_${layer} ${srcs})
  target_include_directories(test_${layer} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(NOT TARGET vz_testmain)
    add_library(vz_testmain STATIC ${CMAKE_SOURCE_DIR}/tests/testutil/main.cpp)
    target_link_libraries(vz_testmain PRIVATE Qt6::Core GTest::gtest vz_runtime)
  endif()
  set(gtest GTest::gtest GTest::gmock)
  target_link_libraries(test_${layer} PRIVATE ${VZ_LIBS} vz_testmain ${gtest})
  # Test code runs once per test; compiling it without optimisation takes a
  # third less time and leaves the sanitizers' checks as they are.
  target_compile_options(test_${layer} PRIVATE -O0)
  vz_precompile(test_${layer} tests LIBS ${VZ_EXTERNALS} ${gtest} OPTIONS -O0)
  # The launcher sets the offscreen platform and the leak suppressions.
  set_target_properties(test_${layer} PROPERTIES CROSSCOMPILING_EMULATOR
                        ${CMAKE_SOURCE_DIR}/scripts/test-env.sh)
  if(layer STREQUAL "platform")
    # The scanner tests drive SANE's test device, which is timing-sensitive
    # under a loaded machine: run them one at a time.
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST PROPERTIES RUN_SERIAL TRUE)
  elseif(arg_TOGETHER)
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${arg_TOGETHER}.*")
  else()
    gtest_discover_tests(test_${layer} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
