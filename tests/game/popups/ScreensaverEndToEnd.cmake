# The screensaver program with "/s" on a copy of the demo data: it starts the game from its own
# folder in screensaver mode, the game shows the screensaver's tank view, and a fast mouse move
# ends the view, the game and the screensaver program, with nothing saved.
# In: PROGRAM (the game), SCREENSAVER (the screensaver program), DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
# The screensaver program finds the game beside itself: both go into the data folder.
file(CREATE_LINK "${PROGRAM}" "${DATA}/Brinemoor" SYMBOLIC)
file(CREATE_LINK "${SCREENSAVER}" "${DATA}/BrinemoorScreensaver" SYMBOLIC)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
            XDG_CONFIG_HOME=${WORK}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
            ASAN_OPTIONS=detect_leaks=0 bash "${DRIVER}" "${DATA}/BrinemoorScreensaver" "${user}/log.htm"
            "${WORK}/screenshots"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT ${E2E_LIMIT_240})
if(NOT EXISTS "${user}/log.htm")
    message(FATAL_ERROR "the screensaver or its driver ended with ${result}; no log:\n${output}")
endif()
file(READ "${user}/log.htm" log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the screensaver or its driver ended with ${result}:\n${output}\n${log}")
endif()
set(rest "${log}")
foreach(expected "Screensaver: the tank view shows the tank of" "Brinemoor screensaver data loaded"
        "Screensaver: ended by the user" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
if(log MATCHES "Game saved to")
    message(FATAL_ERROR "the screensaver saved the game:\n${log}")
endif()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "Screensaver|Tank|LUA")
        message(FATAL_ERROR "log.htm has an ERROR line of the screensaver view: ${line}")
    endif()
endforeach()
