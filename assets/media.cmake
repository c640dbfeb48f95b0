# Sprites (assets/sprites: SVG, PNG, atlases) and ready-made sounds (assets/sounds: OGG, WAV)
# are copied into the resource root as they are, under "sprites/" and "sounds/". The rest of the
# sound is made here from sources, each file again only when its source changes:
#   assets/sounds/NAME.sox  a sox script            -> sounds/NAME.ogg (a sound event "NAME")
#   assets/music/NAME.abc   a piece in ABC notation -> music/NAME.ogg (article music "NAME")
#   the story's voice lines (fogtalk-content media) -> data/sound/NAME.ogg
file(GLOB_RECURSE FOGTALK_MEDIA_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/sprites/* ${CMAKE_CURRENT_LIST_DIR}/sounds/*.ogg
    ${CMAKE_CURRENT_LIST_DIR}/sounds/*.wav)
list(FILTER FOGTALK_MEDIA_FILES EXCLUDE REGEX "/README\\.md$")
fogtalk_copy_to_res(TARGET fogtalk_res_media BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES ${FOGTALK_MEDIA_FILES})

find_program(FOGTALK_SOX sox)
find_program(FOGTALK_ABC2MIDI abc2midi)
find_program(FOGTALK_FLUIDSYNTH fluidsynth)
find_program(FOGTALK_OGGENC oggenc)
find_program(FOGTALK_ESPEAK espeak-ng)
set(FOGTALK_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH
    "General MIDI soundfont the music is rendered with")

# Short sounds.
if(FOGTALK_SOX)
    file(GLOB_RECURSE sound_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sounds/*.sox)
    set(sound_outputs)
    foreach(script ${sound_scripts})
        file(RELATIVE_PATH rel ${CMAKE_CURRENT_LIST_DIR}/sounds ${script})
        string(REGEX REPLACE "\\.sox$" ".ogg" rel ${rel})
        set(out ${FOGTALK_RES_DIR}/sounds/${rel})
        get_filename_component(out_dir ${out} DIRECTORY)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND sh ${script} ${out}
            DEPENDS ${script}
            COMMENT "Sound ${rel}"
            VERBATIM)
        list(APPEND sound_outputs ${out})
    endforeach()
    add_custom_target(fogtalk_res_sounds DEPENDS ${sound_outputs})
    add_dependencies(fogtalk_res fogtalk_res_sounds)
else()
    message(WARNING "sox not found (scripts/install-deps.sh): the game will be silent")
endif()

# Music.
if(FOGTALK_SOX AND FOGTALK_ABC2MIDI AND FOGTALK_FLUIDSYNTH AND FOGTALK_OGGENC
   AND EXISTS ${FOGTALK_SOUNDFONT})
    file(GLOB music_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/music/*.abc)
    set(music_outputs)
    foreach(piece ${music_sources})
        get_filename_component(name ${piece} NAME_WE)
        set(out ${FOGTALK_RES_DIR}/music/${name}.ogg)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${FOGTALK_RES_DIR}/music
            COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/music/render.sh ${piece} ${out}
                    ${FOGTALK_SOUNDFONT}
            DEPENDS ${piece} ${CMAKE_CURRENT_LIST_DIR}/music/render.sh
            COMMENT "Music ${name}"
            VERBATIM)
        list(APPEND music_outputs ${out})
    endforeach()
    add_custom_target(fogtalk_res_music DEPENDS ${music_outputs})
    add_dependencies(fogtalk_res fogtalk_res_music)
else()
    message(WARNING "abc2midi, fluidsynth, oggenc or the soundfont missing: no article music")
endif()

# Voice messages, after the story (its build replaces data/ around data/sound/).
if(FOGTALK_SOX AND FOGTALK_ESPEAK AND TARGET fogtalk-content)
    file(GLOB_RECURSE voice_story_sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/assets/story/*.txt)
    set(voice_stamp ${CMAKE_CURRENT_BINARY_DIR}/voices.stamp)
    add_custom_command(OUTPUT ${voice_stamp}
        COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/sounds/render-voices.sh
                $<TARGET_FILE:fogtalk-content> ${PROJECT_SOURCE_DIR}/assets/story
                ${FOGTALK_RES_DIR} ${CMAKE_CURRENT_BINARY_DIR}/voice-cache
        COMMAND ${CMAKE_COMMAND} -E touch ${voice_stamp}
        DEPENDS ${voice_story_sources} fogtalk-content
                ${CMAKE_CURRENT_LIST_DIR}/sounds/render-voices.sh
                ${CMAKE_CURRENT_LIST_DIR}/sounds/voices.txt
        COMMENT "Voice messages"
        VERBATIM)
    add_custom_target(fogtalk_res_voices DEPENDS ${voice_stamp})
    add_dependencies(fogtalk_res fogtalk_res_voices)
    add_dependencies(fogtalk_res_voices fogtalk_res_story)
else()
    message(WARNING "espeak-ng or sox missing: voice messages stay silent")
endif()
