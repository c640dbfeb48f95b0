include(GoogleTest)

# fogtalk_add_test(NAME <name> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable; every TEST becomes its own CTest entry.
function(fogtalk_add_test)
    # SERIAL: its tests run alone (they time real processes, which a busy machine slows).
    cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS" ${ARGN})
    set(serial)
    if(T_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${T_NAME} PRIVATE
        FOGTALK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        FOGTALK_BINARY_DIR="${CMAKE_BINARY_DIR}"
        FOGTALK_RES_DIR="${FOGTALK_RES_DIR}")
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" ${serial}
        DISCOVERY_TIMEOUT 60)
endfunction()

# fogtalk_add_bench(NAME <name> SOURCES <files...> LIBS <libs...>)
# Benchmarks are not part of the default build (make test does not need them); `make bench`
# builds the target fogtalk_benchmarks first.
function(fogtalk_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} EXCLUDE_FROM_ALL ${B_SOURCES})
    if(NOT TARGET fogtalk_benchmarks)
        add_custom_target(fogtalk_benchmarks)
    endif()
    add_dependencies(fogtalk_benchmarks ${B_NAME})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_compile_definitions(${B_NAME} PRIVATE
        FOGTALK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        FOGTALK_BINARY_DIR="${CMAKE_BINARY_DIR}"
        FOGTALK_RES_DIR="${FOGTALK_RES_DIR}")
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(fogtalk_add_subfolders)
    file(GLOB children CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# fogtalk_copy_to_res(TARGET <name> BASE <dir> FILES <files...> [RENAME <regex> <replacement>])
# Copies files into the resource root at their paths relative to BASE (optionally renamed),
# as a target that fogtalk_res depends on.
function(fogtalk_copy_to_res)
    cmake_parse_arguments(C "" "TARGET;BASE" "FILES;RENAME" ${ARGN})
    set(outputs)
    foreach(src ${C_FILES})
        file(RELATIVE_PATH rel ${C_BASE} ${src})
        if(C_RENAME)
            list(GET C_RENAME 0 from)
            list(GET C_RENAME 1 to)
            string(REGEX REPLACE "${from}" "${to}" rel ${rel})
        endif()
        set(out ${FOGTALK_RES_DIR}/${rel})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
            DEPENDS ${src})
        list(APPEND outputs ${out})
    endforeach()
    add_custom_target(${C_TARGET} DEPENDS ${outputs})
    add_dependencies(fogtalk_res ${C_TARGET})
endfunction()

# fogtalk_add_ui_script(NAME <name> SCRIPT <file> [RES <dir>] [STATUS <code>] [ARGS <args...>])
# A CTest that plays a headless-driver script against the real game:
#     fogtalk --ui-script <file> --res <dir> --data-dir <fresh folder> <args...>
# SCRIPT is relative to the calling folder; RES defaults to the built resource root (the
# shipped story); each run starts from an empty data folder (a new game) under the build
# folder; `shot` pictures land in the calling folder's build folder. ARGS pass --now, --seed,
# --pace or --scene Main (skip the splash). The test fails when the script exits non-zero:
# 1 for a failed expectation, 2 for a wrong script (STATUS: the exit code wanted instead, for
# tests of the driver itself). Example, in tests/ui/chat/CMakeLists.txt:
#     fogtalk_add_ui_script(NAME chat_contacts SCRIPT contacts.ui ARGS --scene Main --seed 7)
function(fogtalk_add_ui_script)
    cmake_parse_arguments(U "" "NAME;SCRIPT;RES;STATUS" "ARGS" ${ARGN})
    if(NOT TARGET fogtalk)
        return()
    endif()
    if(NOT U_RES)
        set(U_RES ${FOGTALK_RES_DIR})
    endif()
    if(NOT U_STATUS)
        set(U_STATUS 0)
    endif()
    get_filename_component(script ${U_SCRIPT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${U_NAME}
        COMMAND ${CMAKE_COMMAND}
            -DFOGTALK=$<TARGET_FILE:fogtalk>
            -DSCRIPT=${script}
            -DRES=${U_RES}
            -DDATA=${CMAKE_CURRENT_BINARY_DIR}/ui-script-data/${U_NAME}
            "-DARGS=${U_ARGS}"
            -DSTATUS=${U_STATUS}
            -P ${PROJECT_SOURCE_DIR}/cmake/RunUiScript.cmake
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${U_NAME} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
        LABELS ui-script)
endfunction()
