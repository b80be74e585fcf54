# Keeps the floors of docs/architecture.md: no file of src/com includes a header of
# src/orvanta, and inside each of the two every package includes only packages of its own
# floor or of those below. The framework and the game build as separate libraries, the
# game on top; an include going back up would tie floors into one again.
#
#   cmake -DROOT=<source folder> -P check_framework_below_game.cmake

if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source folder) is not given")
endif()

set(problems "")

file(GLOB_RECURSE framework_files "${ROOT}/src/com/*.h" "${ROOT}/src/com/*.cpp")
if(NOT framework_files)
  message(FATAL_ERROR "no file found under ${ROOT}/src/com")
endif()
foreach(file IN LISTS framework_files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]orvanta/")
  foreach(line IN LISTS includes)
    file(RELATIVE_PATH relative "${ROOT}" "${file}")
    string(STRIP "${line}" line)
    list(APPEND problems "${relative}: ${line} (the framework includes the game)")
  endforeach()
endforeach()

# The package of a path below `tree`: its first folder, or "root" for a file directly in it.
function(package_of tree path out)
  string(REGEX MATCH "^${tree}/([^/\">]+)(/?)" matched "${path}")
  if(CMAKE_MATCH_2 STREQUAL "/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "root" PARENT_SCOPE)
  endif()
endfunction()

# `floors`: the packages of `tree` from the bottom up, one floor per entry, the packages of
# a floor joined by commas.
function(check_floors tree)
  set(floor_of_package "")
  set(index 0)
  foreach(floor IN LISTS ARGN)
    string(REPLACE "," ";" packages "${floor}")
    foreach(package IN LISTS packages)
      set(floor_${package} ${index})
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()

  file(GLOB_RECURSE files RELATIVE "${ROOT}/src" "${ROOT}/src/${tree}/*.h" "${ROOT}/src/${tree}/*.cpp")
  if(NOT files)
    message(FATAL_ERROR "no file found under ${ROOT}/src/${tree}")
  endif()
  set(found "")
  foreach(file IN LISTS files)
    package_of("${tree}" "${file}" from)
    if(NOT DEFINED floor_${from})
      list(APPEND found "src/${file}: package ${from} stands on no floor of ${tree}")
      continue()
    endif()
    file(STRINGS "${ROOT}/src/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${tree}/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]" "" target "${line}")
      package_of("${tree}" "${target}" to)
      if(NOT DEFINED floor_${to} OR floor_${to} GREATER floor_${from})
        string(STRIP "${line}" line)
        list(APPEND found "src/${file}: ${line} (${from} includes ${to}, above it)")
      endif()
    endforeach()
  endforeach()
  set(problems ${problems} ${found} PARENT_SCOPE)
endfunction()

check_floors(com/kovra errors utils loader "core,memory,bitmap" "sound,gameCenter,input" view ui root)
check_floors(orvanta data sound ui levels menu "comic,enterState,prizes")

if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "an include goes back up a floor:\n  ${report}")
endif()
