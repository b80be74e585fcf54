# Keeps docs/classes-in-the-demo.md true to the tree: every row's source file exists and
# declares the row's class, and every test file a row names exists. A file moved or
# renamed without its row fails here instead of leaving a stale table.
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
