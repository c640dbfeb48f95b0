# Runs one headless-driver script on a fresh data folder (see fogtalk_add_ui_script).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(
    COMMAND ${FOGTALK} --ui-script ${SCRIPT} --res ${RES} --data-dir ${DATA} ${ARGS}
    RESULT_VARIABLE status)
if(NOT status EQUAL STATUS)
    message(FATAL_ERROR "fogtalk --ui-script ${SCRIPT} exited with ${status}, not ${STATUS}")
endif()
