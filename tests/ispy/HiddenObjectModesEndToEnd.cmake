# The demo's hidden-object levels in a row as a new player meets them, each in the mode the level
# scripts give it: the normal first level with its idle hint, the gold rush in the treasure vault,
# the bonus garden with its letters and the shell tutorial, the silhouettes and the wreck (its scene
# moves; its complexity file is computed when the level list is read). Every level is won by
# clicks, its statistics counted up to what it paid, and the coins booked in the tank.
# The game computes the wreck's complexity file into the user folder: the data's copy keeps its
# bytes, and with READ_ONLY set the whole data folder is mounted read-only for the run.
# In: PROGRAM, DATA, WORK, DRIVER; FIRST (the player's level number at the start, 0 unless told),
# LEVELS (5 unless told), LEVEL_NUMBER (the player's place in the list of normal levels, with FIRST),
# REWARD_DUE (a reward the player's profile still owes, with FIRST) and READ_ONLY (off unless told).
include("${CMAKE_CURRENT_LIST_DIR}/../frame/EndToEndCommon.cmake")
set(shipped_complex "${DATA}/ISpy/Levels/complex/wreck_complex.xml")
file(SHA256 "${shipped_complex}" shipped_hash)
find_program(XDOTOOL xdotool REQUIRED)
find_program(IMPORT import REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(log "${user}/log.htm")
set(shots "${WORK}/screenshots")
if(NOT DEFINED FIRST)
    set(FIRST 0)
endif()
if(NOT DEFINED LEVELS)
    set(LEVELS 5)
endif()
if(NOT FIRST EQUAL 0)
    # A player who has played that many levels before: the new player's level number in the copy.
    file(READ "${DATA}/EmptyPlayerInfo.xml" player)
    string(REPLACE "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\""
                   "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"${FIRST}\"" player "${player}")
    if(DEFINED LEVEL_NUMBER)
        # The place in the list of normal levels: 2 for the wreck.
        string(REPLACE "name=\"LevelNumber\" type=\"int\" value=\"0\""
                       "name=\"LevelNumber\" type=\"int\" value=\"${LEVEL_NUMBER}\"" player "${player}")
    endif()
    if(DEFINED REWARD_DUE)
        # A profile saved while a level's reward was still due, by a game that never got to its
        # exit: the game's start keeps the reward.
        string(REPLACE "<DataElem name=\"Money\" type=\"int\" value=\"500\"/>"
                       "<DataElem name=\"Money\" type=\"int\" value=\"500\"/><DataElem name=\"ISpyRewardDue\" type=\"int\" value=\"${REWARD_DUE}\"/>"
                       player "${player}")
    endif()
    file(WRITE "${DATA}/EmptyPlayerInfo.xml" "${player}")
endif()
if(READ_ONLY)
    set(ENV{BRINEMOOR_READ_ONLY_DATA} "${DATA}")
endif()
math(EXPR timeout "120 + 200 * ${LEVELS}")
run_driver(result ${timeout} "${PROGRAM}" "${DATA}" "${log}" "${shots}" ${LEVELS} ${FIRST})
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${text}")
endif()
# The data folder is never written: the computed complexity file is in the user folder.
file(SHA256 "${shipped_complex}" hash)
if(NOT hash STREQUAL shipped_hash)
    message(FATAL_ERROR "the run wrote over ${shipped_complex}")
endif()
if(NOT EXISTS "${user}/ISpy/Levels/complex/wreck_complex.xml")
    message(FATAL_ERROR "no computed complexity file in the user folder")
endif()
string(FIND "${text}" "CalcObjectComplexes: " complex_error)
if(complex_error GREATER -1)
    string(SUBSTRING "${text}" ${complex_error} 300 line)
    message(FATAL_ERROR "the complexity file was not computed: ${line}")
endif()
# The levels of a new player's round, in order.
if(FIRST EQUAL 0)
    set(order "CalcObjectComplexes file: ISpy/Levels/wreck.xml" "Level: Level_Harbour"
        "ISpy tutorial: step 1" "ISpy: the level paid" "Level: Level_Treasure" "ISpy: the level paid"
        "Level: Level_Garden" "ISpy tutorial: step" "ISpy tutorial: effect TutorialShell shows at"
        "ISpy found: Shell_" "ISpy: the level paid"
        "Level: Level_" "ISpy: the level paid" "Level: Level_Wreck" "ISpy hint: flies to" "ISpy: the level paid"
        "Application shutdown!")
elseif(FIRST EQUAL 4)
    set(order "CalcObjectComplexes file: ISpy/Levels/wreck.xml" "Level: Level_Wreck" "ISpy hint: flies to"
        "ISpy: the level paid" "Application shutdown!")
    if(DEFINED REWARD_DUE)
        math(EXPR kept "500 + ${REWARD_DUE}")
        list(INSERT order 0 "ISpy: the level's reward of ${REWARD_DUE} coins and 0 shells is kept (the game starts), money now ${kept}")
    endif()
else()
    set(order "Level: Level_" "ISpy: the level paid" "Application shutdown!")
endif()
set(previous -1)
foreach(expected IN LISTS order)
    set(position -1)
    if(previous LESS 0)
        string(FIND "${text}" "${expected}" position)
    else()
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
if(NOT levels EQUAL LEVELS)
    message(FATAL_ERROR "${levels} statistics screens counted up, expected ${LEVELS}:\n${text}")
endif()
math(EXPR last "${LEVELS} - 1")
foreach(i RANGE ${last})
    list(GET counted ${i} c)
    list(GET paid ${i} p)
    string(REGEX MATCH "[0-9]+$" c "${c}")
    string(REGEX MATCH "[0-9]+ in" p "${p}")
    string(REGEX MATCH "[0-9]+" p "${p}")
    if(NOT c EQUAL p)
        message(FATAL_ERROR "level ${i} counted up to ${c} and paid ${p}")
    endif()
endforeach()
# The screenshots of the run: each level's start, play, statistics and the tank after it; the
# hint flying on the wreck.
math(EXPR after "${FIRST} + ${LEVELS}")
if(FIRST LESS_EQUAL 4 AND after GREATER 4 AND NOT EXISTS "${shots}/level4-hint.png")
    message(FATAL_ERROR "no screenshot level4-hint.png")
endif()
# The hint's trail: its aqua-white sparkles over the scene (above the bottom panel) in one of the
# pictures taken while it flies, where the picture before the press had none.
if(FIRST LESS_EQUAL 4 AND after GREATER 4)
    find_program(CONVERT convert REQUIRED)
    set(trail 0)
    # The driver takes at least five pictures after the first, until the hint has landed.
    foreach(shot hint hint-1 hint-2 hint-3 hint-4 hint-5)
        if(NOT EXISTS "${shots}/level4-${shot}.png")
            message(FATAL_ERROR "no screenshot level4-${shot}.png")
        endif()
    endforeach()
    file(GLOB flight RELATIVE "${shots}" "${shots}/level4-hint-[0-9]*.png")
    set(names hint)
    foreach(picture IN LISTS flight)
        string(REGEX REPLACE "^level4-(.*)\\.png$" "\\1" name "${picture}")
        list(APPEND names ${name})
    endforeach()
    foreach(shot IN LISTS names)
        execute_process(COMMAND ${CONVERT} "${shots}/level4-before-hint.png" "${shots}/level4-${shot}.png"
                                -crop 1024x650+0+0 +repage
                                -fx "(v.b>=0.96 && v.g>=0.9 && !(u.b>=0.96 && u.g>=0.9)) ? 1 : 0"
                                -format "%[fx:int(mean*w*h+0.5)]" info:
                        OUTPUT_VARIABLE count RESULT_VARIABLE code)
        if(NOT code EQUAL 0)
            message(FATAL_ERROR "convert failed on level4-${shot}.png")
        endif()
        message(STATUS "hint trail pixels in level4-${shot}.png: ${count}")
        if(count GREATER trail)
            set(trail ${count})
        endif()
    endforeach()
    # The hint starts from its button at the bottom right and draws under the bottom panel: to an
    # item just above the panel near the button (as low as y 260, from the bottom) most of its way
    # is hidden, as it should be, and the trail is not required.
    file(READ "${shots}/level4-hint-target.txt" target)
    string(REGEX MATCH "^([0-9-]+) ([0-9-]+)" target "${target}")
    set(hidden FALSE)
    if(target AND CMAKE_MATCH_2 LESS 260 AND CMAKE_MATCH_1 GREATER 700)
        set(hidden TRUE)
        message(STATUS "the hint flies to ${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, under the panel: its trail is not required")
    endif()
    if(trail LESS 40 AND NOT hidden)
        message(FATAL_ERROR "no hint trail over the scene while the hint flies to ${target} (at most ${trail} pixels)")
    endif()
endif()
# The wreck (its last play, in the normal mode): the lantern swings with its shadow and weed, the
# two things asked for by their other names are struck out under those names, and a found lantern
# or bottle takes its weed out of the scene.
if(FIRST LESS_EQUAL 4 AND after GREATER 4)
    # From the end of the level before (the other names are chosen before the level's name is
    # logged) to the wreck's reward.
    string(FIND "${text}" "Level: Level_Wreck" wreck REVERSE)
    string(SUBSTRING "${text}" 0 ${wreck} before_wreck)
    string(FIND "${before_wreck}" "ISpy: the level paid" wreck REVERSE)
    if(wreck LESS 0)
        set(wreck 0)
    endif()
    string(SUBSTRING "${text}" ${wreck} -1 wreck_log)
    string(FIND "${wreck_log}" "Level: Level_Wreck" wreck_start)
    string(SUBSTRING "${wreck_log}" ${wreck_start} -1 after_start)
    string(FIND "${after_start}" "ISpy: the level paid" wreck_end)
    math(EXPR wreck_end "${wreck_end} + ${wreck_start}")
    string(SUBSTRING "${wreck_log}" 0 ${wreck_end} wreck_log)
    string(FIND "${wreck_log}" "ISpy: Level_Wreck_Lantern swings with its 2 attached objects" swing)
    if(swing LESS 0)
        message(FATAL_ERROR "the wreck's lantern did not swing with its shadow and weed:\n${wreck_log}")
    endif()
    string(REGEX MATCHALL "is asked for by its other name [^<\r\n]+" others "${wreck_log}")
    list(LENGTH others other_count)
    if(NOT other_count EQUAL 2)
        message(FATAL_ERROR "${other_count} things of the wreck asked for by other names, expected 2:\n${wreck_log}")
    endif()
    foreach(line IN LISTS others)
        string(REPLACE "is asked for by its other name " "" other "${line}")
        string(FIND "${wreck_log}" "ISpy: the name ${other} is struck out" struck)
        if(struck LESS 0)
            message(FATAL_ERROR "the other name \"${other}\" was not struck out:\n${wreck_log}")
        endif()
        message(STATUS "the wreck asked for \"${other}\" and struck it out")
    endforeach()
    foreach(thing Lantern Bottle)
        string(FIND "${wreck_log}" "ISpy to find: Level_Wreck_${thing}" offered)
        string(FIND "${wreck_log}" "ISpy: Level_Wreck_${thing} takes its 1 overlays with it" taken)
        if(offered GREATER -1 AND taken LESS 0)
            message(FATAL_ERROR "the found ${thing} left its weed in the scene:\n${wreck_log}")
        endif()
    endforeach()
endif()
math(EXPR end "${FIRST} + ${LEVELS} - 1")
foreach(n RANGE ${FIRST} ${end})
    foreach(shot start playing statistics tank)
        if(NOT EXISTS "${shots}/level${n}-${shot}.png")
            message(FATAL_ERROR "no screenshot level${n}-${shot}.png")
        endif()
    endforeach()
endforeach()
