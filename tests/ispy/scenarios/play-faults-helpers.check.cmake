# After the play-faults helpers scenario (included by app/ScenarioEndToEnd.cmake with USER and
# RUN_FOLDER): the wreck's record and its achievement lines in the statistics file; the blocks, the
# fine, the timed hint, the help page, the finds by key, the lantern, the pennant's weed and the
# bottle's glow in the log in their order; two things asked for by their other names; the glow
# about the bottle in the picture, where the timed hint's picture had none.
include("${CMAKE_CURRENT_LIST_DIR}/play-faults-checks.cmake")
find_program(CONVERT convert REQUIRED)
set(shots "${RUN_FOLDER}/shots")
file(READ "${USER}/log.htm" text)
file(GLOB stat_files "${USER}/Stat/*_stat.xml")
if(NOT stat_files)
    message(FATAL_ERROR "no statistics file in ${USER}/Stat with the statistics on")
endif()
list(GET stat_files 0 stat_file)
file(READ "${stat_file}" stat)
foreach(expected "LevelName=\"Level_Wreck\"" "LevelType=\"" "Items=\"" "found hidden objects_1 | "
        " fast found X objects_1 | ")
    string(FIND "${stat}" "${expected}" position)
    if(position LESS 0)
        message(FATAL_ERROR "the statistics file lacks ${expected}:\n${stat}")
    endif()
endforeach()
play_faults_in_order("${text}" "Level: Level_Wreck" "ISpy: the mouse is blocked after" "ISpy: the mouse is free again"
    "ISpy: a timed hint sparkles on" "ISpy: the help page opens"
    "ISpy: the help page is closed" "ISpy found: " "Achievement reached: Achievement4" "Application shutdown!")
# The fine comes with the second block, once the miss-click tutorial step was shown.
play_faults_in_order("${text}" "Level: Level_Wreck" "ISpy: the mouse is blocked after" "ISpy: the mouse is free again"
    "ISpy: the mouse is blocked after" "ISpy: a miss-click fine of 5 coins" "ISpy: a timed hint sparkles on")
string(REGEX MATCHALL "ISpy: the mouse is blocked after" blocks "${text}")
list(LENGTH blocks block_count)
if(NOT block_count EQUAL 2)
    message(FATAL_ERROR "the mouse was blocked ${block_count} times, expected 2:\n${text}")
endif()
# The wreck's lantern swings with its shadow and weed from the start; its bottle's weed gives way
# to a glow while the pointer is over the bottle; two things go by their other names.
# The weed over the pennant is drawn through the pennant's waving grid (linked as the level is read).
play_faults_in_order("${text}" "ISpy: Level_Wreck_Flag_weed waves with Level_Wreck_Flag" "Level: Level_Wreck"
    "ISpy found: ")
play_faults_in_order("${text}" "Level: Level_Wreck" "ISpy: Level_Wreck_Lantern swings with its 2 attached objects"
    "ISpy: the hover effect ItemHoverGlow starts on Level_Wreck_Bottle, its overlays hidden" "Application shutdown!")
string(REGEX MATCHALL "is asked for by its other name" other_names "${text}")
list(LENGTH other_names other_count)
if(other_count LESS 2)
    message(FATAL_ERROR "${other_count} things of the wreck asked for by their other names, expected at least 2:\n${text}")
endif()
# The bottle's glow while the pointer rests on it, where the picture of the timed hint before it
# had none: 80 x 80 px about the bottle's place (window rows, y down).
file(READ "${RUN_FOLDER}/data/ISpy/Levels/wreck.xml" wreck)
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
message(STATUS "the wreck's helpers: two blocks and a fine, a timed hint, the help page, ${glow} pixels of glow")
