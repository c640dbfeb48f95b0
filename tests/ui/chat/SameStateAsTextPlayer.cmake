# Plays the same choices on screen (fogtalk --ui-script) and in the text player (fogtalk-cli),
# each on a fresh data folder at the same start time and seed, and checks that the game states
# they end with agree on the conversations, the characters, the schedule, the story and the
# clues. The player record is left out: the screen shows tutorial steps and opens the article
# the text player does not, and the user id is random.
foreach(dir ${WORK}/screen ${WORK}/text)
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
endforeach()
set(common --res ${RES} --now "2026-12-23 20:00" --seed 1)
execute_process(
    COMMAND ${FOGTALK} --ui-script ${UI_SCRIPT} --data-dir ${WORK}/screen --scene Main ${common}
    OUTPUT_VARIABLE screen_out RESULT_VARIABLE screen_status)
if(NOT screen_status EQUAL 0)
    message(FATAL_ERROR "the screen run exited with ${screen_status}:\n${screen_out}")
endif()
execute_process(
    COMMAND ${CLI} --script ${CLI_SCRIPT} --data-dir ${WORK}/text ${common}
    OUTPUT_VARIABLE text_out RESULT_VARIABLE text_status)
if(NOT text_status EQUAL 0)
    message(FATAL_ERROR "the text run exited with ${text_status}:\n${text_out}")
endif()

function(last_state output var)
    string(REGEX MATCHALL "{\"Character\"[^\n]*" states "${output}")
    list(LENGTH states count)
    if(count EQUAL 0)
        message(FATAL_ERROR "no state was printed:\n${output}")
    endif()
    list(GET states -1 state)
    set(${var} "${state}" PARENT_SCOPE)
endfunction()
last_state("${screen_out}" screen_state)
last_state("${text_out}" text_state)

# A conversation waiting to start is due a fixed time after what the player did, and the two
# players do things at slightly different moments: compare which conversations wait, not when.
function(without_due_times state var)
    foreach(list WaitToTriggerAIDsEventList DsTimeoutDsEventList)
        string(JSON count ERROR_VARIABLE missing LENGTH "${state}" Event ${list} list)
        if(missing OR count EQUAL 0)
            continue()
        endif()
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            foreach(member triggerTime timeoutTime)
                string(JSON state ERROR_VARIABLE absent REMOVE "${state}" Event ${list} list ${i}
                    ${member})
            endforeach()
        endforeach()
    endforeach()
    set(${var} "${state}" PARENT_SCOPE)
endfunction()
without_due_times("${screen_state}" screen_state)
without_due_times("${text_state}" text_state)

foreach(part Character Chat Event Story)
    string(JSON a GET "${screen_state}" ${part})
    string(JSON b GET "${text_state}" ${part})
    if(NOT a STREQUAL b)
        message(FATAL_ERROR "the ${part} records differ:\n screen: ${a}\n text:   ${b}")
    endif()
endforeach()
# The clues found: the terms as they are, the items that are known (their states may differ
# where the screen's reader does on opening what the text player leaves to `collect`).
foreach(path "TermStateDic" "ItemStateDic;keys")
    string(JSON a GET "${screen_state}" Item ${path})
    string(JSON b GET "${text_state}" Item ${path})
    if(NOT a STREQUAL b)
        message(FATAL_ERROR "the clues differ (${path}):\n screen: ${a}\n text:   ${b}")
    endif()
endforeach()
message(STATUS "screen and text player agree")
