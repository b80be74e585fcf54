# Run after a test program is built: lists its suites and writes one CTest test for each,
# which runs the suite's tests in one process. Each has a time limit
# (cmake/SuiteTimeLimit.cmake), so a test that hangs fails by its suite's name instead of
# holding the whole run. The limit is its cost as well: running several at once, CTest
# starts the long suites first, so that none is left to run alone at the end while the
# other cores idle (on a fresh build CTest has no times of its own to go by).
#
#   cmake -DTEST_EXECUTABLE=... -DTEST_WORKING_DIR=... -DSUITES_FILE=... -P ListTestSuites.cmake

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_WORKING_DIR}"
                TIMEOUT 60
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# A suite is a line that does not start with a space; its tests follow, indented. Typed
# and parameterised suites carry a comment after the name.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND text
      "pelagrin_suite_time_limit([==[${suite}]==] limit)\n"
      "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] TIMEOUT \${limit} COST \${limit})\n")
  endif()
endforeach()
file(WRITE "${SUITES_FILE}" "${text}")
