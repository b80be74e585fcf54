include("${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake")

set(PELAGRIN_COMMON_HEADERS <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <utility> <vector>)

# With the standard headers precompiled, GCC 12 sees the joins of std::string temporaries
# as out of bounds or overflowing (the same known false positives as its -Wrestrict one);
# later versions do not.
function(pelagrin_quiet_gcc12_string_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()

# Each source folder (or list of folders) is one library: the files in it are found by
# glob so that adding a class means adding its two files and nothing else.
function(pelagrin_library name folders)
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
    # The standard headers every file reads cost more to parse than most of our files
    # take to compile: they are read once per library.
    target_precompile_headers(${name} PRIVATE ${PELAGRIN_COMMON_HEADERS})
    pelagrin_quiet_gcc12_string_warnings(${name})
  else()
    # A folder of headers only, so far.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} "${PROJECT_SOURCE_DIR}/src")
  if(ARGN)
    target_link_libraries(${name} ${scope} ${ARGN})
  endif()
endfunction()

# One test program per tested source folder, each of its suites registered with CTest.
function(pelagrin_test name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    PELAGRIN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    PELAGRIN_TEST_OUTPUT="${PROJECT_BINARY_DIR}/test-output")
  # Every test file includes the test framework, whose headers cost more to read than most
  # tests take to compile: they are read once per test program.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> ${PELAGRIN_COMMON_HEADERS})
  # A test's time goes to the code under test, built at the build's level; the tests' own
  # long bodies are not optimised: that costs a quarter more build time (three times as much
  # under the sanitizers' checks) and gains the run nothing.
  target_compile_options(${name} PRIVATE -O0)
  pelagrin_quiet_gcc12_string_warnings(${name})
  # The test files compile in batches, each batch one translation unit: a batch costs
  # little more than its largest file, since the headers, the test framework's templates
  # and the code they instantiate are compiled once for all its files. Each test file
  # keeps its names in a namespace of its own (scripts/unity-test-namespace) named by
  # PELAGRIN_TEST_FILE. The fixtures other files share are compiled alone.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${PELAGRIN_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 16
                                           UNITY_BUILD_UNIQUE_ID PELAGRIN_TEST_FILE)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "Test\\.cpp$")
      set_source_files_properties("${source}" TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      file(STRINGS "${source}" own_namespace LIMIT_COUNT 1 REGEX "^namespace PELAGRIN_TEST_FILE {")
      if(NOT own_namespace)
        message(FATAL_ERROR "${source} keeps its names in no namespace of its own: run scripts/unity-test-namespace on it")
      endif()
    endif()
  endforeach()
  pelagrin_test_suites(${name})
endfunction()
