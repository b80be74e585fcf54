# Keeps docs/classes-in-the-demo.md true to the tree: every row's source file exists and
# declares the row's class, and every test file a row names exists and mentions the class
# by name, as a word. A file moved or renamed without its row, or a test that no longer
# drives the class, fails here instead of leaving a stale table.
#
#   cmake -DROOT=<source folder> -P check_classes_in_the_demo.cmake

if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source folder) is not given")
endif()
set(table "${ROOT}/docs/classes-in-the-demo.md")
if(NOT EXISTS "${table}")
  message(FATAL_ERROR "${table} is missing")
endif()

file(STRINGS "${table}" lines)
set(problems "")
set(rows_read FALSE)
foreach(line IN LISTS lines)
  # A row: | `Class` | `src/...` | scene | `tests/...`, ... |
  if(NOT line MATCHES "^\\| `([A-Za-z0-9_]+)` \\| `([^`]+)` \\|")
    continue()
  endif()
  set(rows_read TRUE)
  set(class "${CMAKE_MATCH_1}")
  set(source "${CMAKE_MATCH_2}")
  if(NOT EXISTS "${ROOT}/${source}" OR IS_DIRECTORY "${ROOT}/${source}")
    list(APPEND problems "${class}: source ${source} does not exist")
  else()
    file(READ "${ROOT}/${source}" text)
    # A definition, not a forward declaration: the name is followed by a base list or a body.
    if(NOT text MATCHES "(class|struct)[ \t\r\n]+${class}[ \t\r\n]*(final[ \t\r\n]*)?[:{]")
      list(APPEND problems "${class}: ${source} does not define it")
    endif()
  endif()
  string(REGEX MATCHALL "`tests/[^`]+`" tests "${line}")
  foreach(quoted IN LISTS tests)
    string(REPLACE "`" "" test "${quoted}")
    if(NOT EXISTS "${ROOT}/${test}" OR IS_DIRECTORY "${ROOT}/${test}")
      list(APPEND problems "${class}: test ${test} does not exist")
      continue()
    endif()
    # A test that drives the class names it; one that never does was left behind when the
    # class moved to another test, or never reached it. Padded so that the name may open or
    # close the file and still be a word of its own.
    file(READ "${ROOT}/${test}" test_text)
    if(NOT " ${test_text} " MATCHES "[^A-Za-z0-9_]${class}[^A-Za-z0-9_]")
      list(APPEND problems "${class}: test ${test} does not mention it")
    endif()
  endforeach()
endforeach()

if(NOT rows_read)
  message(FATAL_ERROR "${table} has no row this check can read")
endif()
if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "docs/classes-in-the-demo.md is out of date:\n  ${report}")
endif()
