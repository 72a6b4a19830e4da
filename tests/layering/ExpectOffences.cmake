cmake_minimum_required(VERSION 3.25)

# Runs the layer check on a tree and expects it to fail with exactly the
# given offences, each one a line of its output.
#
#   cmake -DCHECK=<LayerCheck.cmake> -DROOT=<tree> -DLAYERS=<layer file>
#         -DEXPECTED=<offence|offence|...> -P ExpectOffences.cmake

execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${ROOT} -DLAYERS=${LAYERS} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with offences:\n${output}")
endif()

string(REPLACE "|" ";" EXPECTED "${EXPECTED}")
string(REPLACE "\n" ";" lines "${output}")
list(FILTER lines INCLUDE REGEX "^[^ ]+: ")
foreach(expected IN LISTS EXPECTED)
  if(NOT expected IN_LIST lines)
    message(FATAL_ERROR "missing offence \"${expected}\" in:\n${output}")
  endif()
  list(REMOVE_ITEM lines "${expected}")
endforeach()
if(lines)
  message(FATAL_ERROR "unexpected offences: ${lines}")
endif()
