# View templates (assets/prefabs) and the widget gallery's pictures (assets/gallery) are copied
# into the resource root as they are: templates by their paths under "prefabs/", the gallery's
# pictures under "sprites/gallery/".
file(GLOB_RECURSE FOGTALK_PREFAB_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/prefabs/*.json ${CMAKE_CURRENT_LIST_DIR}/gallery/*)
fogtalk_copy_to_res(TARGET fogtalk_res_prefabs BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES ${FOGTALK_PREFAB_FILES} RENAME "^gallery/" "sprites/gallery/")
