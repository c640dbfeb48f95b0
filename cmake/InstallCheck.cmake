# Installs the build into a staging folder (DESTDIR) and plays a script with the installed
# game, started from elsewhere and given no resource root: it must find its own.
file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /opt/fogtalk
    OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed with ${status}")
endif()
set(prefix ${STAGE}/opt/fogtalk)
foreach(file bin/fogtalk bin/fogtalk-cli share/fogtalk/res/config/cipher.json
        share/applications/fogtalk.desktop share/icons/hicolor/scalable/apps/fogtalk.svg)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the install has no ${file}")
    endif()
endforeach()
file(MAKE_DIRECTORY ${STAGE}/data)
execute_process(COMMAND ${prefix}/bin/fogtalk --ui-script ${SCRIPT} --data-dir ${STAGE}/data
    WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed game exited with ${status}")
endif()
file(WRITE ${STAGE}/cli.txt "state\nquit\n")
execute_process(COMMAND ${prefix}/bin/fogtalk-cli --data-dir ${STAGE}/data --script cli.txt
    OUTPUT_QUIET WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed text player exited with ${status}")
endif()
file(REMOVE_RECURSE ${STAGE})
