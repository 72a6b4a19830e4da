# Checks that every include of the sources points down the layers.
#
#   cmake -DROOT=<source tree> -DLAYERS=<layer file> -P LayerCheck.cmake
#
# The layer file (cmake/Layers.txt for Quorvan itself) says which folder
# stands on which. Every #include "..." (and <...>) of a source file outside
# tests/ that names a file of the tree, by its path from the root or from the
# including file's folder, must name one of the file's own layer or of a
# layer below it. Each offence is printed as "file:line: ..." and the check
# fails when there is any.

cmake_minimum_required(VERSION 3.25)

if(NOT IS_ABSOLUTE "${ROOT}" OR NOT EXISTS "${LAYERS}")
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree, absolute> -DLAYERS=<layer file> -P LayerCheck.cmake")
endif()

set(offences 0)

# Prints one offence; the check fails at the end.
macro(offence text)
  message("${text}")
  math(EXPR offences "${offences} + 1")
endmacro()

# ---------------------------------------------------------------- the layers

# For each layer, reach_<layer> lists every layer below it.
set(layers "")
file(STRINGS "${LAYERS}" layer_lines ENCODING UTF-8)
foreach(line IN LISTS layer_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([^: \t]+)[ \t]*:(.*)$")
    message(FATAL_ERROR "${LAYERS}: \"${line}\" is not \"folder: folders below it\"")
  endif()
  set(layer "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" below)
  string(REGEX REPLACE "[ \t]+" ";" below "${below}")
  if(layer IN_LIST layers)
    message(FATAL_ERROR "${LAYERS}: ${layer} has two lines")
  endif()
  set(reach "")
  foreach(lower IN LISTS below)
    if(NOT lower IN_LIST layers)
      message(FATAL_ERROR "${LAYERS}: ${layer} stands on ${lower}, which has no line above it")
    endif()
    list(APPEND reach "${lower}" ${reach_${lower}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(reach_${layer} "${reach}")
  list(APPEND layers "${layer}")
endforeach()

# The layer of a folder (relative to the root): the longest layer name that
# is the folder or one of its parents; empty when there is none.
function(layer_of folder result)
  if(DEFINED layer_of_${folder})
    set(${result} "${layer_of_${folder}}" PARENT_SCOPE)
    return()
  endif()
  set(best "")
  string(LENGTH "${best}" best_length)
  foreach(layer IN LISTS layers)
    string(FIND "${folder}/" "${layer}/" position)
    string(LENGTH "${layer}" length)
    if(position EQUAL 0 AND length GREATER best_length)
      set(best "${layer}")
      set(best_length ${length})
    endif()
  endforeach()
  set(layer_of_${folder} "${best}" PARENT_SCOPE)
  set(${result} "${best}" PARENT_SCOPE)
endfunction()

# The line (counted from 1) of a file on which a text first stands.
function(line_of file text result)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" offset)
  set(line "?")
  if(offset GREATER_EQUAL 0)
    string(SUBSTRING "${content}" 0 ${offset} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines count)
    math(EXPR line "${count} + 1")
  endif()
  set(${result} "${line}" PARENT_SCOPE)
endfunction()

# ---------------------------------------------------------------- the sources

file(GLOB_RECURSE sources RELATIVE "${ROOT}" LIST_DIRECTORIES false
     "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.inl" "${ROOT}/*.c" "${ROOT}/*.cc" "${ROOT}/*.cpp")
list(FILTER sources EXCLUDE REGEX "^(tests|Testing|build|build-[^/]*|\\.[^/]*)/")
list(SORT sources)

set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
set(checked 0)
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  layer_of("${folder}" own)
  if(own STREQUAL "")
    offence("${source}: its folder has no line in ${LAYERS}")
    continue()
  endif()

  file(STRINGS "${ROOT}/${source}" includes REGEX "${include_pattern}" ENCODING UTF-8)
  foreach(include IN LISTS includes)
    if(NOT include MATCHES "${include_pattern}")
      continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    # As the compiler looks: beside the including file first, then from the
    # root. Anything else is outside the tree.
    if(NOT folder STREQUAL "" AND EXISTS "${ROOT}/${folder}/${path}")
      cmake_path(SET target NORMALIZE "${folder}/${path}")
    elseif(EXISTS "${ROOT}/${path}")
      cmake_path(SET target NORMALIZE "${path}")
    else()
      continue()
    endif()
    if(target MATCHES "^\\.\\./")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")

    get_filename_component(target_folder "${target}" DIRECTORY)
    layer_of("${target_folder}" theirs)
    if(theirs STREQUAL "")
      line_of("${ROOT}/${source}" "${include}" line)
      offence("${source}:${line}: includes \"${path}\", which is in no layer")
    elseif(NOT theirs STREQUAL own AND NOT theirs IN_LIST reach_${own})
      line_of("${ROOT}/${source}" "${include}" line)
      offence("${source}:${line}: includes \"${path}\": ${own} does not stand on ${theirs}")
    endif()
  endforeach()
endforeach()

list(LENGTH sources files)
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} offence(s) against the layers of ${LAYERS}")
endif()
message(STATUS "${files} files, ${checked} includes of the tree: all point down the layers of ${LAYERS}")
