# The resource pack "res.ext" is built from res/pack.list (see that file).
# Entry sources written "@<path>" are files that the build makes below
# QUORVAN_PACK_GENERATED. A folder that makes such files writes them there
# and hands the target that makes them to quorvan_pack_generated, so that
# the pack is built after them:
#
#   add_custom_command(OUTPUT ${QUORVAN_PACK_GENERATED}/database/config.xc ...)
#   add_custom_target(res_database DEPENDS ${QUORVAN_PACK_GENERATED}/database/config.xc)
#   quorvan_pack_generated(res_database)
#
# and adds the line "res/database/config.xc @database/config.xc key=0xNN"
# to res/pack.list. The pack is rebuilt whenever the manifest or any file it
# names changes. Programs and tests that read the pack depend on the target
# res_pack; the pack itself is QUORVAN_PACK_FILE.
set(QUORVAN_PACK_GENERATED ${CMAKE_BINARY_DIR}/resgen)
set(QUORVAN_PACK_FILE ${CMAKE_BINARY_DIR}/res.ext)

function(quorvan_pack_generated target)
  set_property(GLOBAL APPEND PROPERTY QUORVAN_PACK_GENERATORS ${target})
endfunction()

# Called once every folder is read: the pack waits for every generator.
function(quorvan_pack_depend_on_generators)
  get_property(generators GLOBAL PROPERTY QUORVAN_PACK_GENERATORS)
  if(generators)
    add_dependencies(res_pack ${generators})
  endif()
endfunction()

# Renders an SVG to a PNG at a zoom factor. The pictures are made by our
# svgrender (tools/svgrender), many in one process: started once per picture,
# a converter spent most of its time starting. A folder's pictures are queued
# here and, once the folder is read, rendered in steps of at most
# QUORVAN_RENDER_BATCH pictures that share an output folder, so an edited SVG
# renders its step's pictures again, not the folder's hundreds. The output
# folders are made when the build is configured.
set(QUORVAN_RENDER_BATCH 32 CACHE STRING "Pictures rendered by one build step")

function(res_render svg zoom png)
  get_filename_component(folder ${png} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  set_property(DIRECTORY APPEND PROPERTY QUORVAN_RENDER_FOLDERS ${folder})
  set_property(DIRECTORY APPEND PROPERTY QUORVAN_RENDER_JOBS_${folder} ${zoom} ${svg} ${png})
  get_property(queued DIRECTORY PROPERTY QUORVAN_RENDER_QUEUED)
  if(NOT queued)
    set_property(DIRECTORY PROPERTY QUORVAN_RENDER_QUEUED TRUE)
    cmake_language(DEFER CALL res_render_queued)
  endif()
endfunction()

# Adds the steps of the pictures queued in this folder: per output folder,
# in the order they were asked for, QUORVAN_RENDER_BATCH to a step.
function(res_render_queued)
  get_property(folders DIRECTORY PROPERTY QUORVAN_RENDER_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    get_property(jobs DIRECTORY PROPERTY QUORVAN_RENDER_JOBS_${folder})
    list(LENGTH jobs words)
    math(EXPR last "${words} - 3")
    set(step_words "")
    set(step_svgs "")
    set(step_pngs "")
    foreach(i RANGE 0 ${last} 3)
      math(EXPR s "${i} + 1")
      math(EXPR p "${i} + 2")
      list(GET jobs ${i} zoom)
      list(GET jobs ${s} svg)
      list(GET jobs ${p} png)
      list(APPEND step_words ${zoom} ${svg} ${png})
      list(APPEND step_svgs ${svg})
      list(APPEND step_pngs ${png})
      list(LENGTH step_pngs count)
      if(count EQUAL QUORVAN_RENDER_BATCH OR i EQUAL last)
        add_custom_command(OUTPUT ${step_pngs}
          COMMAND svgrender ${step_words}
          DEPENDS svgrender ${step_svgs}
          VERBATIM)
        set(step_words "")
        set(step_svgs "")
        set(step_pngs "")
      endif()
    endforeach()
  endforeach()
endfunction()
