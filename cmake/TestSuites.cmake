# Registers a GoogleTest program with CTest one test suite at a time: each suite runs in
# one process. A process per test paid the program's start (its libraries' relocations)
# once for every test, which cost more than most tests; a process per suite keeps ctest's
# parallelism and its per-suite report. The suites are listed after each build, so a new
# test needs no CMake change.
function(pelagrin_test_suites target)
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
            "-DTEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            "-DTEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            "-DSUITES_FILE=${suites_file}"
            -P "${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  # A changed listing script relinks the program, which lists its suites again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake")
  # A program that has not been built yet shows up as one failing test, not as none.
  file(WRITE "${include_file}"
    "set(PELAGRIN_TEST_TIME_SCALE ${PELAGRIN_TEST_TIME_SCALE})\n"
    "include(\"${PROJECT_SOURCE_DIR}/cmake/SuiteTimeLimit.cmake\")\n"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
