# Runs the real program on a data folder whose start script schedules a task that stops the game
# from the main loop; the program must end by itself with exit code 0.
include(${CMAKE_CURRENT_LIST_DIR}/EndToEndCommon.cmake)
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK} SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
            ASAN_OPTIONS=detect_leaks=0
            "${PROGRAM}" "${DATA}"
    RESULT_VARIABLE result
    TIMEOUT ${E2E_LIMIT_60})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${WORK}/Quorvel Entertainment/Brinemoor/log.htm" text)
set(previous -1)
foreach(expected "preload.lua ran" "start.lua ran: 2.5" "scheduled task asks to stop" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS_EQUAL previous)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" after the lines before it:\n${text}")
    endif()
    set(previous ${position})
endforeach()
