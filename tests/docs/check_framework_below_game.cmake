# Keeps the framework below the game: no file of src/com includes a header of src/orvanta.
# The two build as separate libraries, the game on top; an include going back up would
# tie them into one again.
#
#   cmake -DROOT=<source folder> -P check_framework_below_game.cmake

if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source folder) is not given")
endif()
file(GLOB_RECURSE framework_files "${ROOT}/src/com/*.h" "${ROOT}/src/com/*.cpp")
if(NOT framework_files)
  message(FATAL_ERROR "no file found under ${ROOT}/src/com")
endif()

set(problems "")
foreach(file IN LISTS framework_files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]orvanta/")
  foreach(line IN LISTS includes)
    file(RELATIVE_PATH relative "${ROOT}" "${file}")
    string(STRIP "${line}" line)
    list(APPEND problems "${relative}: ${line}")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "the framework includes the game:\n  ${report}")
endif()
