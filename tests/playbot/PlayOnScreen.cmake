# The text player plays WAY and writes its transcript; the bot then plays every step of it on
# screen from another new game, started from the splash as a player starts it (or its first STEPS steps, or those before its first UNTIL
# command, when set) and must reach them all. The screenshot tour goes to WORK/shots.
set(NOW "2026-12-23 20:00:00")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/shots)
execute_process(COMMAND ${CLI} --res ${RES} --data-dir ${WORK}/text --now ${NOW} --pace 即时
    INPUT_FILE ${WAY} OUTPUT_FILE ${WORK}/way.txt ERROR_FILE ${WORK}/way.err
    RESULT_VARIABLE cli)
if(NOT cli EQUAL 0)
    message(FATAL_ERROR "the text player did not play ${WAY}: ${cli}")
endif()
set(until)
if(UNTIL)
    set(until --until ${UNTIL})
endif()
if(STEPS)
    list(APPEND until --steps ${STEPS})
endif()
execute_process(COMMAND ${BOT} --res ${RES} --data-dir ${WORK}/screen --now ${NOW} --pace 即时
        --splash --plan ${WORK}/way.txt --chapters ${WAY} --shots ${WORK}/shots ${until}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE bot)
message("${out}${err}")
if(NOT bot EQUAL 0)
    message(FATAL_ERROR "the bot did not play the story on screen: ${bot}")
endif()
