# Runs the real program on a data folder whose start script catches failing includes and then
# switches layers asynchronously: the switch must happen and the program end by itself, exit 0.
include(${CMAKE_CURRENT_LIST_DIR}/EndToEndCommon.cmake)
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK} SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
            LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0
            "${PROGRAM}" "${DATA}"
    RESULT_VARIABLE result
    TIMEOUT ${E2E_LIMIT_60})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${WORK}/Quorvel Entertainment/Brinemoor/log.htm" text)
string(FIND "${text}" "switch not seen" position)
if(NOT position EQUAL -1)
    message(FATAL_ERROR "the asynchronous switch never happened:\n${text}")
endif()
set(previous -1)
foreach(expected "include failed and was caught: true, broken.lua:2: broken.lua fails on purpose"
                 "layer file include failed and was caught: true" "asynchronous switch requested"
                 "second layer init" "switched to Second" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS_EQUAL previous)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" after the lines before it:\n${text}")
    endif()
    set(previous ${position})
endforeach()
