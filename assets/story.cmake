# The story: fogtalk-content compiles assets/story into the resource root's data/ folder
# whenever a story source or the tool changes, so every build plays the current sources.
file(GLOB_RECURSE FOGTALK_STORY_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/assets/story/*.txt)
set(FOGTALK_STORY_STAMP ${CMAKE_CURRENT_BINARY_DIR}/story.stamp)
add_custom_command(OUTPUT ${FOGTALK_STORY_STAMP}
    COMMAND $<TARGET_FILE:fogtalk-content> build ${PROJECT_SOURCE_DIR}/assets/story
            ${FOGTALK_RES_DIR} --cipher ${PROJECT_SOURCE_DIR}/assets/config/cipher.json
    COMMAND ${CMAKE_COMMAND} -E touch ${FOGTALK_STORY_STAMP}
    DEPENDS ${FOGTALK_STORY_SOURCES} fogtalk-content
            ${PROJECT_SOURCE_DIR}/assets/config/cipher.json
    COMMENT "Compiling the story"
    VERBATIM)
add_custom_target(fogtalk_res_story DEPENDS ${FOGTALK_STORY_STAMP})
add_dependencies(fogtalk_res fogtalk_res_story)
