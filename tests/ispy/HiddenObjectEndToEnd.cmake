# The demo data as a player meets the hidden-object mode: from the first screen into the first
# level, every item found by clicks at its place in the level file, the level's end and its
# reward, and the money of the reward in the saved game.
include("${CMAKE_CURRENT_LIST_DIR}/../frame/EndToEndCommon.cmake")
find_program(XDOTOOL xdotool REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(log "${user}/log.htm")
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
            SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0
            bash "${DRIVER}" "${PROGRAM}" "${DATA}" "${log}"
    RESULT_VARIABLE result
    TIMEOUT 240)
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${text}")
endif()
set(previous -1)
foreach(expected "ISpy: the hidden-object screen opens" "Level: Level_" "Items on level: 6"
        "ISpy level settled: gameTotal" "ISpy: the level paid" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS 0 OR position LESS previous)
        message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
    endif()
    set(previous ${position})
endforeach()
string(REGEX MATCH "the level paid ([0-9]+), money now ([0-9]+)" paid "${text}")
set(reward ${CMAKE_MATCH_1})
set(money ${CMAKE_MATCH_2})
if(reward LESS 1)
    message(FATAL_ERROR "the level paid nothing:\n${text}")
endif()
# The new player starts with 500: the saved game holds the reward on top.
math(EXPR expected "500 + ${reward}")
if(NOT money EQUAL expected)
    message(FATAL_ERROR "money ${money} after a reward of ${reward}, expected ${expected}")
endif()
file(READ "${user}/GameInfo.xml" save)
string(FIND "${save}" "name=\"Money\" type=\"int\" value=\"${money}\"" found)
if(found LESS 0)
    message(FATAL_ERROR "the saved game lacks the money ${money}:\n${save}")
endif()
message(STATUS "hidden-object level paid ${reward}; the saved game holds ${money}")
