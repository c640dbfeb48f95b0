# Compiles the story into a scratch resource root and plays a script through fogtalk-cli.
# Every "#> TEXT" line of the script must appear in the output, in order.
#   cmake -DCONTENT=fogtalk-content -DCLI=fogtalk-cli -DSTORY=dir -DCIPHER=file
#         -DSCRIPT=file -DWORK=dir -P PlayStory.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/res/config ${WORK}/data)
file(COPY ${CIPHER} DESTINATION ${WORK}/res/config)

execute_process(COMMAND ${CONTENT} build ${STORY} ${WORK}/res --cipher ${CIPHER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the story does not compile:\n${err}")
endif()

execute_process(COMMAND ${CLI} --res ${WORK}/res --data-dir ${WORK}/data
        --now "2026-12-23 20:00:00" --seed 1 --script ${SCRIPT}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the script stopped (exit ${rc}):\n${out}\n${err}")
endif()

file(STRINGS ${SCRIPT} lines ENCODING UTF-8)
# "#!> TEXT" wants no TEXT between the previous match and the next "#> " match (or the end).
set(rest "${out}")
set(absent "")
foreach(line IN LISTS lines)
    if(line MATCHES "^#!> (.*)$")
        list(APPEND absent "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^#> (.*)$")
        set(expected "${CMAKE_MATCH_1}")
        string(FIND "${rest}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "expected '${expected}' next in the output:\n${out}")
        endif()
        string(SUBSTRING "${rest}" 0 ${at} before)
        foreach(unwanted IN LISTS absent)
            string(FIND "${before}" "${unwanted}" found)
            if(NOT found EQUAL -1)
                message(FATAL_ERROR "'${unwanted}' shows before '${expected}':\n${out}")
            endif()
        endforeach()
        set(absent "")
        string(LENGTH "${expected}" length)
        math(EXPR from "${at} + ${length}")
        string(SUBSTRING "${rest}" ${from} -1 rest)
    endif()
endforeach()
foreach(unwanted IN LISTS absent)
    string(FIND "${rest}" "${unwanted}" found)
    if(NOT found EQUAL -1)
        message(FATAL_ERROR "'${unwanted}' shows after the last expected line:\n${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
