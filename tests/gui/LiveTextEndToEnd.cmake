# Runs the real program on a data folder whose start script shows a button captioned with the
# player's money from the text table, then changes the money from a scheduled script task. Each
# layout of the caption logs the text as laid out (the text table's at load, the button's when it
# is drawn after the change), so the log shows the drawn caption follow the value. The program
# must end by itself with exit code 0.
include(${CMAKE_CURRENT_LIST_DIR}/../frame/EndToEndCommon.cmake)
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
set(previous -1)
foreach(expected "Syntax error in &quot;5 coins {&quot;" "purse shown: true" "the shop pays out"
                 "Syntax error in &quot;120 coins {&quot;" "money now 120" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS_EQUAL previous)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" after the lines before it:\n${text}")
    endif()
    set(previous ${position})
endforeach()
