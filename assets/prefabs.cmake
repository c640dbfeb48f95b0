# View templates (assets/prefabs) and the widget gallery's pictures (assets/gallery) are copied
# into the resource root as they are: templates by their paths under "prefabs/".
file(GLOB_RECURSE FOGTALK_PREFAB_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/prefabs/*.json ${CMAKE_CURRENT_LIST_DIR}/gallery/*)
set(FOGTALK_PREFAB_OUTPUTS)
foreach(src ${FOGTALK_PREFAB_FILES})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_LIST_DIR} ${src})
    string(REGEX REPLACE "^gallery/" "sprites/gallery/" rel ${rel})
    set(out ${FOGTALK_RES_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
        DEPENDS ${src})
    list(APPEND FOGTALK_PREFAB_OUTPUTS ${out})
endforeach()
add_custom_target(fogtalk_res_prefabs DEPENDS ${FOGTALK_PREFAB_OUTPUTS})
add_dependencies(fogtalk_res fogtalk_res_prefabs)
