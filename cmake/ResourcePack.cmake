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

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Renders an SVG to a PNG at a zoom factor. The folder is made here, when the
# build is configured (Ninja also makes an output's folder itself): a second
# program started in each of the build's many picture steps cost about as
# much CPU as the rendering.
function(res_render svg zoom png)
  get_filename_component(folder ${png} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${png}
    COMMAND ${RSVG_CONVERT} --zoom=${zoom} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    VERBATIM)
endfunction()
