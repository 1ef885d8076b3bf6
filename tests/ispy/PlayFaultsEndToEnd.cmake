# The hidden-object play faults through the window, in three runs on one user folder: the game
# menu's way back to the tank, a name struck out as its item is found, and the reward of a level
# whose statistics screen was up at Alt+F4 kept in the save; a lost level (the data copy's levels
# last 25 seconds) with its lose popup and its coins; F2, the group editor's "Save and exit" and F8
# in developer mode, and "DevMode"
# off in the save after the game was quit with the editor on.
# In: PROGRAM, DATA, WORK, DRIVER.
include("${CMAKE_CURRENT_LIST_DIR}/../frame/EndToEndCommon.cmake")
find_program(XDOTOOL xdotool REQUIRED)
find_program(IMPORT import REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(log "${user}/log.htm")
set(shots "${WORK}/screenshots")

# Checks that the log of the last run holds the texts in this order.
function(expect_in_order text)
    set(previous -1)
    foreach(expected ${ARGN})
        string(FIND "${text}" "${expected}" position)
        if(position LESS 0 OR position LESS previous)
            message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
        endif()
        set(previous ${position})
    endforeach()
endfunction()

function(run_part part)
    file(REMOVE "${log}")
    run_driver(result 300 "${PROGRAM}" "${DATA}" "${log}" "${shots}" ${part})
    if(NOT EXISTS "${log}")
        message(FATAL_ERROR "${part}: no log at ${log}")
    endif()
    file(READ "${log}" text)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${part}: Brinemoor or its driver ended with ${result}:\n${text}")
    endif()
    set(text "${text}" PARENT_SCOPE)
    file(READ "${user}/GameInfo.xml" save)
    set(save "${save}" PARENT_SCOPE)
endfunction()

function(saved_int save name out)
    string(REGEX MATCH "name=\"${name}\" type=\"int\" value=\"(-?[0-9]+)\"" found "${save}")
    if(NOT found)
        message(FATAL_ERROR "the save has no ${name}:\n${save}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# ---- the game menu, a struck name, and a quit on the statistics screen ----
run_part(menu-and-quit)
expect_in_order("${text}" "ISpy: the game menu opens" "ISpy: the game menu opens the options"
    "Options: OptionsShowHints is now false" "ISpy: the tutorial's timers start again, hints hidden"
    "Options: OptionsShowHints is now true" "ISpy: the tutorial's timers start again, hints shown"
    "Options: closed with Ok" "ISpy: the game menu leads back to the tank"
    "ISpy: the level was left" "is struck out" "ISpy level settled: gameTotal"
    "ISpy statistics: the caption is cut short by a click" "ISpy statistics: counted up to"
    "is kept (the game is saved at exit)" "Application shutdown!")
string(REGEX MATCH "ISpy level settled: gameTotal ([0-9]+)" settled "${text}")
set(total ${CMAKE_MATCH_1})
if(total LESS 1)
    message(FATAL_ERROR "the level paid nothing:\n${text}")
endif()
string(FIND "${text}" "the level paid" paid)
if(NOT paid LESS 0)
    message(FATAL_ERROR "the statistics screen was never closed, yet coins were paid:\n${text}")
endif()
# A new player starts with 500 coins; the level left by the menu paid nothing.
saved_int("${save}" "Money" money)
math(EXPR expected "500 + ${total}")
if(NOT money EQUAL expected)
    message(FATAL_ERROR "the save holds ${money} coins after a quit on the statistics of a level of ${total}, "
                        "expected ${expected}:\n${save}")
endif()
saved_int("${save}" "AbsoluteLevelNumber" levels)
if(NOT levels EQUAL 1)
    message(FATAL_ERROR "the save counts ${levels} levels, expected 1")
endif()
saved_int("${save}" "ISpyRewardDue" due)
if(NOT due EQUAL 0)
    message(FATAL_ERROR "the save still holds ${due} coins due")
endif()

# ---- a lost level ----
file(READ "${DATA}/ISpyLogic.lua" logic)
# Every mode's time limit (the script picks one per mode before it gives Level_Time_Limit).
string(REGEX REPLACE "([Tt]ime_?Limit) = [0-9]+" "\\1 = 25" short "${logic}")
if(short STREQUAL logic)
    message(FATAL_ERROR "ISpyLogic.lua gives no time limit to shorten")
endif()
file(WRITE "${DATA}/ISpyLogic.lua" "${short}")
run_part(lose)
file(WRITE "${DATA}/ISpyLogic.lua" "${logic}")
expect_in_order("${text}" "ISpy level settled: gameTotal" "ISpy statistics: counted up to"
    "ISpy: the lose popup opens" "ISpy: the level paid" "Application shutdown!")
string(REGEX MATCH "ISpy level settled: gameTotal ([0-9]+)" settled "${text}")
set(lost_total ${CMAKE_MATCH_1})
string(REGEX MATCH "the level paid ([0-9]+) in coins" paid "${text}")
if(NOT CMAKE_MATCH_1 EQUAL lost_total)
    message(FATAL_ERROR "the lost level settled ${lost_total} but paid ${CMAKE_MATCH_1}")
endif()
saved_int("${save}" "AbsoluteLevelNumber" levels)
if(NOT levels EQUAL 2)
    message(FATAL_ERROR "the save counts ${levels} levels, expected 2")
endif()

# ---- F2 and F8 in developer mode, and the editor switch after a quit with the editor on ----
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" developer "${settings}")
file(WRITE "${DATA}/Settings.xml" "${developer}")
run_part(editor)
expect_in_order("${text}" "ISpy Editor: editing level (current)" "ISpy Editor: scenery " "ISpy Editor: layer EditGroup opens"
    "ISpy Editor: layer Combobox2 opens" "ISpy Editor: the edit list takes a double click on row 0"
    "ISpy Editor: the list Edit this list: takes an empty row 1" "ISpy Editor: the list Edit this list: drops row 1"
    "ISpy Editor: layer Combobox2 closes" "ISpy Editor: layer EditGroup closes" "ISpy Editor: layer Localization opens"
    "ISpy Editor: the names editor's wheel -1: names at 30" "ISpy Editor: the names editor takes a double click at"
    "ISpy Editor: layer Localization closes" "ISpy: F8, designer mode from the editor"
    "ISpy: designer mode goes on to level" "ISpy: F8, from designer mode back to the editor"
    "ISpy Editor: DevMode is off in the save" "Application shutdown!")
# "/" twice in designer mode plays the level before, each time round the pool (from its first level
# to its last): the level it names is the one loaded next.
string(REGEX MATCHALL "designer mode goes on to level [0-9]+ of [0-9]+, [A-Za-z_]+" designer "${text}")
list(LENGTH designer steps)
# A press a busy machine took late counts as one more step, each one level back all the same.
if(steps LESS 2)
    message(FATAL_ERROR "designer mode went on ${steps} times, expected 2 or more:\n${text}")
endif()
set(before -1)
foreach(step IN LISTS designer)
    string(REGEX MATCH "level ([0-9]+) of ([0-9]+), ([A-Za-z_]+)" parts "${step}")
    set(index ${CMAKE_MATCH_1})
    set(count ${CMAKE_MATCH_2})
    if(NOT before EQUAL -1)
        math(EXPR expected "(${before} + ${count} - 1) % ${count}")
        if(NOT index EQUAL expected)
            message(FATAL_ERROR "\"/\" went from level ${before} to ${index} of ${count}, expected ${expected}")
        endif()
    endif()
    expect_in_order("${text}" "${step}" "Level: ${CMAKE_MATCH_3}" "ISpy: F8, from designer mode back to the editor")
    set(before ${index})
endforeach()
string(FIND "${save}" "name=\"DevMode\" type=\"bool\" value=\"1\"" on)
if(NOT on LESS 0)
    message(FATAL_ERROR "the save keeps DevMode on after a quit with the editor on:\n${save}")
endif()

# ---- misses, a fine, a timed hint and the key that finds an item, on the wreck ----
# Developer mode stays on; the player's save asks for hints and stands before the wreck.
file(READ "${user}/GameInfo.xml" save)
string(REGEX REPLACE "(name=\"AbsoluteLevelNumber\" type=\"int\" value=\")[0-9]+" "\\14" save "${save}")
string(REGEX REPLACE "(name=\"LevelNumber\" type=\"int\" value=\")[0-9]+" "\\12" save "${save}")
string(REGEX REPLACE "(<DataElem name=\"Money\" [^>]*>)"
                     "\\1<DataElem name=\"OptionsShowHints\" type=\"bool\" value=\"1\" />" save "${save}")
# The player's achievements for finds and for quick series of two (both reached at once), and the
# per-level statistics on: the wreck's record and its achievement lines go to the statistics file.
string(REPLACE "<Achievements>" "<Achievements><Achievement id=\"4\" progress=\"0\" intermediate=\"1\" iconId=\"AchievementFeed\" /><Achievement id=\"17\" progress=\"0\" intermediate=\"2\" iconId=\"AchievementFeed\" />" achieving "${save}")
if(achieving STREQUAL save)
    message(FATAL_ERROR "the save has no achievements to add to:\n${save}")
endif()
file(WRITE "${user}/GameInfo.xml" "${achieving}")
string(REPLACE "need_stat=\"false\"" "need_stat=\"true\"" counting "${developer}")
if(counting STREQUAL developer)
    message(FATAL_ERROR "Settings.xml has no need_stat=\"false\" to switch on")
endif()
file(WRITE "${DATA}/Settings.xml" "${counting}")
file(REMOVE_RECURSE "${user}/Stat")
run_part(helpers)
file(WRITE "${DATA}/Settings.xml" "${settings}")
file(GLOB stat_files "${user}/Stat/*_stat.xml")
if(NOT stat_files)
    message(FATAL_ERROR "no statistics file in ${user}/Stat with the statistics on")
endif()
list(GET stat_files 0 stat_file)
file(READ "${stat_file}" stat)
foreach(expected "LevelName=\"Level_Wreck\"" "LevelType=\"" "Items=\"" "found hidden objects_1 | "
        " fast found 2 objects_1 | ")
    string(FIND "${stat}" "${expected}" position)
    if(position LESS 0)
        message(FATAL_ERROR "the statistics file lacks ${expected}:\n${stat}")
    endif()
endforeach()
# The fine comes with the second block, or with the first where the miss-click tutorial step was
# already done (a busy machine's steps come in another order): only after the first block.
expect_in_order("${text}" "Level: Level_Wreck" "ISpy: the mouse is blocked after" "ISpy: the mouse is free again"
    "ISpy: a timed hint sparkles on" "ISpy: the help page opens"
    "ISpy: the help page is closed" "ISpy found: " "Achievement reached: Achievement4" "Application shutdown!")
expect_in_order("${text}" "Level: Level_Wreck" "ISpy: the mouse is blocked after" "ISpy: a miss-click fine of 5 coins"
    "ISpy: a timed hint sparkles on")
# The wreck's lantern swings with its shadow and weed from the start; its bottle's weed gives way
# to a glow while the pointer is over the bottle; two things go by their other names.
# The weed over the pennant is drawn through the pennant's waving grid (linked as the level is read).
expect_in_order("${text}" "ISpy: Level_Wreck_Flag_weed waves with Level_Wreck_Flag" "Level: Level_Wreck"
    "ISpy found: ")
expect_in_order("${text}" "Level: Level_Wreck" "ISpy: Level_Wreck_Lantern swings with its 2 attached objects"
    "ISpy: the hover effect ItemHoverGlow starts on Level_Wreck_Bottle, its overlays hidden" "Application shutdown!")
string(REGEX MATCHALL "is asked for by its other name" other_names "${text}")
list(LENGTH other_names other_count)
if(other_count LESS 2)
    message(FATAL_ERROR "${other_count} things of the wreck asked for by their other names, expected at least 2:\n${text}")
endif()

# The bottle's glow while the pointer rests on it, where the picture of the timed hint before it
# had none: 80 x 80 px about the bottle's place (window rows, y down).
find_program(CONVERT convert REQUIRED)
file(READ "${DATA}/ISpy/Levels/wreck.xml" wreck)
string(REGEX MATCH "id=\"Level_Wreck_Bottle\" name=\"[^\"]*\" texture=\"[^\"]*\" x=\"([0-9]+)\" y=\"([0-9]+)\"" bottle "${wreck}")
math(EXPR left "${CMAKE_MATCH_1} - 40")
math(EXPR top "768 - ${CMAKE_MATCH_2} - 40")
execute_process(COMMAND ${CONVERT} "${shots}/timed-hint.png" "${shots}/hover-effect.png" -crop 80x80+${left}+${top} +repage
                        -fx "(v.r>=0.9 && v.g>=0.9 && v.b>=0.8 && !(u.r>=0.9 && u.g>=0.9 && u.b>=0.8)) ? 1 : 0"
                        -format "%[fx:int(mean*w*h+0.5)]" info:
                OUTPUT_VARIABLE glow)
if(glow LESS 100)
    message(FATAL_ERROR "no glow on the wreck's bottle under the pointer (${glow} pixels)")
endif()
foreach(shot game-menu options-from-menu tank-after-menu name-struck statistics-before-quit lost-statistics lose-popup
        tank-after-lose editor-f2 group-editor edit-list names-editor designer-f8 editor-f8 miss-click-fine timed-hint help-page
        hover-effect found-by-key)
    if(NOT EXISTS "${shots}/${shot}.png")
        message(FATAL_ERROR "no screenshot ${shot}.png")
    endif()
endforeach()
