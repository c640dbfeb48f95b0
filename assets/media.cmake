# Sprites (assets/sprites: SVG, PNG, atlases) and sounds (assets/sounds: OGG, WAV) are copied
# into the resource root as they are, under "sprites/" and "sounds/".
file(GLOB_RECURSE FOGTALK_MEDIA_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/sprites/* ${CMAKE_CURRENT_LIST_DIR}/sounds/*)
list(FILTER FOGTALK_MEDIA_FILES EXCLUDE REGEX "/README\\.md$")
set(FOGTALK_MEDIA_OUTPUTS)
foreach(src ${FOGTALK_MEDIA_FILES})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_LIST_DIR} ${src})
    set(out ${FOGTALK_RES_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
        DEPENDS ${src})
    list(APPEND FOGTALK_MEDIA_OUTPUTS ${out})
endforeach()
add_custom_target(fogtalk_res_media DEPENDS ${FOGTALK_MEDIA_OUTPUTS})
add_dependencies(fogtalk_res fogtalk_res_media)
