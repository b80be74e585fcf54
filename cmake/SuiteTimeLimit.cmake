# Read by CTest with every test program's suites: the time limit of one suite, from the
# table in tests/SuiteTimeLimits.cmake times PELAGRIN_TEST_TIME_SCALE (set by the build:
# the sanitizers' builds run slower). Read at test time, so a changed table needs no build.
include("${CMAKE_CURRENT_LIST_DIR}/../tests/SuiteTimeLimits.cmake")

function(pelagrin_suite_time_limit suite out)
  # The table names suites without their parameterised prefix ("Devices/" and the like).
  string(REGEX REPLACE "^.*/" "" bare "${suite}")
  set(limit ${SUITE_TIME_LIMIT_DEFAULT})
  foreach(seconds 180 400)
    list(FIND SUITE_TIME_LIMIT_${seconds} "${bare}" found)
    if(NOT found EQUAL -1)
      set(limit ${seconds})
    endif()
  endforeach()
  math(EXPR limit "${limit} * ${PELAGRIN_TEST_TIME_SCALE}")
  set(${out} ${limit} PARENT_SCOPE)
endfunction()
