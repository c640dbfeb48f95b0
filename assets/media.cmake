# Sprites (assets/sprites: SVG, PNG, atlases) and sounds (assets/sounds: OGG, WAV) are copied
# into the resource root as they are, under "sprites/" and "sounds/".
file(GLOB_RECURSE FOGTALK_MEDIA_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/sprites/* ${CMAKE_CURRENT_LIST_DIR}/sounds/*)
list(FILTER FOGTALK_MEDIA_FILES EXCLUDE REGEX "/README\\.md$")
fogtalk_copy_to_res(TARGET fogtalk_res_media BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES ${FOGTALK_MEDIA_FILES})
