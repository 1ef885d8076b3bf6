# The demo's hidden-object levels in a row as a new player meets them, each in the mode the level
# scripts give it: the normal first level with its idle hint, the gold rush in the treasure vault,
# the bonus garden with its letters and the shell tutorial, the silhouettes, the wreck (its scene
# moves; its complexity file is computed when the level list is read), the dark and the diver.
# Every level is won by clicks, its statistics counted up to what it paid, and the coins booked in
# the tank.
include("${CMAKE_CURRENT_LIST_DIR}/../frame/EndToEndCommon.cmake")
find_program(XDOTOOL xdotool REQUIRED)
find_program(IMPORT import REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(log "${user}/log.htm")
set(shots "${WORK}/screenshots")
run_driver(result 1500 "${PROGRAM}" "${DATA}" "${log}" "${shots}" 7)
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${text}")
endif()
set(previous -1)
foreach(expected "CalcObjectComplexes file: ISpy/Levels/wreck.xml" "Level: Level_Harbour"
        "ISpy tutorial: step 1" "ISpy: the level paid" "Level: Level_Treasure" "ISpy: the level paid"
        "Level: Level_Garden" "ISpy tutorial: step" "ISpy found: Shell_" "ISpy: the level paid"
        "Level: Level_" "ISpy: the level paid" "Level: Level_Wreck" "ISpy: the level paid"
        "Level: Level_" "ISpy: the level paid" "Level: Level_" "ISpy: the level paid" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(previous GREATER -1)
        string(SUBSTRING "${text}" ${previous} -1 rest)
        string(FIND "${rest}" "${expected}" position)
        if(position GREATER -1)
            math(EXPR position "${position} + ${previous}")
        endif()
    endif()
    if(position LESS 0)
        message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR previous "${position} + ${length}")
endforeach()
# Each level paid what its statistics screen counted up to.
string(REGEX MATCHALL "ISpy statistics: counted up to [0-9]+" counted "${text}")
string(REGEX MATCHALL "ISpy: the level paid [0-9]+ in coins" paid "${text}")
list(LENGTH counted levels)
if(NOT levels EQUAL 7)
    message(FATAL_ERROR "${levels} statistics screens counted up, expected 7:\n${text}")
endif()
foreach(i RANGE 6)
    list(GET counted ${i} c)
    list(GET paid ${i} p)
    string(REGEX MATCH "[0-9]+$" c "${c}")
    string(REGEX MATCH "[0-9]+ in" p "${p}")
    string(REGEX MATCH "[0-9]+" p "${p}")
    if(NOT c EQUAL p)
        message(FATAL_ERROR "level ${i} counted up to ${c} and paid ${p}")
    endif()
endforeach()
# The screenshots of the run: the hint, the start popups, the shell tutorial, the last level paid.
foreach(shot level0-idle-hint level1-start level2-bonus-and-shell level2-shell-taken level3-start level4-played
        level5-start level6-start level6-statistics level6-tank)
    if(NOT EXISTS "${shots}/${shot}.png")
        message(FATAL_ERROR "no screenshot ${shot}.png")
    endif()
endforeach()
