# After the options scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER, the
# game's user folder): the first run's log tells the settings at the start, the popup's switch and
# its Ok with the new values, in this order, then the save and the shutdown; the save holds both
# settings among the global values. Then the game starts a second time on the same user folder
# (options-second-start.lua) and begins with them.
file(READ "${USER}/log.htm" first)
set(rest "${first}")
foreach(expected "Options at start: sound 100, music 100, full screen false" "Load screen removed"
        "Options: OptionsFullScreen is now true" "Options: closed with Ok, sound 100, music 25, full screen true"
        "Game saved to" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the first run's log lacks \"${expected}\" (in this order):\n${first}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
file(READ "${USER}/GameInfo.xml" saved)
foreach(pattern "OptionsMusic\"[^>]*value=\"25\"" "OptionsFullScreen\"[^>]*value=\"(1|true)\"")
    if(NOT saved MATCHES "${pattern}")
        message(FATAL_ERROR "GameInfo.xml lacks ${pattern}:\n${saved}")
    endif()
endforeach()

# The second start, on the same user and data folders.
file(RENAME "${USER}/log.htm" "${USER}/log.htm.first")
file(MAKE_DIRECTORY "${RUN_FOLDER}/second")
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${RUN_FOLDER}/user
            XDG_CONFIG_HOME=${RUN_FOLDER}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
            ASAN_OPTIONS=detect_leaks=0 BRINEMOOR_MESSAGE_BOXES=log
            "${PROGRAM}" "-scenario=${CMAKE_CURRENT_LIST_DIR}/../options-second-start.lua"
            "-scenario-kit=${CMAKE_CURRENT_LIST_DIR}/../../../app/scenario-kit.lua" "-scenario-output=${RUN_FOLDER}/second" "-scenario-frames=${FRAMES}" "${data}"
    OUTPUT_FILE "${RUN_FOLDER}/second-output.txt"
    ERROR_FILE "${RUN_FOLDER}/second-errors.txt"
    RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    file(READ "${RUN_FOLDER}/second-errors.txt" text)
    message(FATAL_ERROR "the second start ended with ${code}:\n${text}")
endif()
file(READ "${USER}/log.htm" second)
foreach(expected "Options at start: sound 100, music 25, full screen true" "Application shutdown!")
    string(FIND "${second}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the second run's log lacks \"${expected}\":\n${second}")
    endif()
endforeach()
message(STATUS "the options were kept: music 25 and full screen at the second start")
