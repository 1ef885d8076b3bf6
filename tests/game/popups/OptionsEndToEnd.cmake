# The options popup on the demo data, worked from outside: opened from the first screen, the music
# volume set on its slider and full screen switched on, kept with Enter; after Alt+F4 the saved
# game holds both, and the next start begins with them.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
            XDG_CONFIG_HOME=${WORK}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
            ASAN_OPTIONS=detect_leaks=0 bash "${DRIVER}" "${PROGRAM}" "${DATA}" "${user}/log.htm"
    RESULT_VARIABLE result
    TIMEOUT 240)
foreach(file "${user}/log.htm.first" "${user}/log.htm")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "Brinemoor or its driver ended with ${result}; no log at ${file}")
    endif()
endforeach()
file(READ "${user}/log.htm.first" first)
file(READ "${user}/log.htm" second)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${first}\n${second}")
endif()
set(rest "${first}")
foreach(expected "Options at start: sound 100, music 100, full screen false" "Load screen removed"
        "Demo: popup on screen OptionsPopup" "Options: OptionsFullScreen is now true"
        "Options: closed with Ok, sound 100, music 25, full screen true" "Game saved to" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the first run's log lacks \"${expected}\" (in this order):\n${first}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
foreach(expected "Options at start: sound 100, music 25, full screen true" "Application shutdown!")
    string(FIND "${second}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the second run's log lacks \"${expected}\":\n${second}")
    endif()
endforeach()
# The saved game holds the two settings among the global values.
file(READ "${user}/GameInfo.xml" saved)
foreach(pattern "OptionsMusic\"[^>]*value=\"25\"" "OptionsFullScreen\"[^>]*value=\"(1|true)\"")
    if(NOT saved MATCHES "${pattern}")
        message(FATAL_ERROR "GameInfo.xml lacks ${pattern}:\n${saved}")
    endif()
endforeach()
