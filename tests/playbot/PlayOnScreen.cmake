# The text player plays WAY and writes its transcript; the bot then plays the transcript's
# steps before its first UNTIL command on screen from another new game and must reach them all.
set(NOW "2026-12-23 20:00:00")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/shots)
execute_process(COMMAND ${CLI} --res ${RES} --data-dir ${WORK}/text --now ${NOW} --pace 即时
    INPUT_FILE ${WAY} OUTPUT_FILE ${WORK}/way.txt ERROR_FILE ${WORK}/way.err
    RESULT_VARIABLE cli)
if(NOT cli EQUAL 0)
    message(FATAL_ERROR "the text player did not play ${WAY}: ${cli}")
endif()
execute_process(COMMAND ${BOT} --res ${RES} --data-dir ${WORK}/screen --now ${NOW} --pace 即时
        --plan ${WORK}/way.txt --shots ${WORK}/shots --until ${UNTIL}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE bot)
message("${out}${err}")
if(NOT bot EQUAL 0)
    message(FATAL_ERROR "the bot did not play the story on screen: ${bot}")
endif()
