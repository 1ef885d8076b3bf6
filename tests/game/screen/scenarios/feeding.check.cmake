# After the feeding scenario (included by app/ScenarioEndToEnd.cmake with USER, the game's user
# folder): the panels file read, each step of the feeding in the log, the game saved and shut down,
# no ERROR line of the tank screen; the pour 40 pixels off the mouse; the saved game counts the
# pieces the fish ate.
file(READ "${USER}/log.htm" log)
if(NOT log MATCHES "Tank screen: [0-9]+ panels from ISpyPanels.xml")
    message(FATAL_ERROR "log.htm shows no panels file read:\n${log}")
endif()
# A fish smacks its lips as it sets off for the food and gulps down its last crumb when it is fed.
foreach(expected "Demo: the tank screen shows" "Demo: a fish smacks its lips at the food"
        "Demo: a fed fish gulps down the last crumb" "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
# ERROR lines are red; none may come from the tank screen, its panels or the script calls it makes.
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "Panels file|TankWidget|FoodPanel|CursorPanel|LandingNetPanel|MoveDecorationPanel|CheckForRunBackupTutorial|CheckFishesFear|TankLayer")
        message(FATAL_ERROR "log.htm has an ERROR line of the tank screen: ${line}")
    endif()
endforeach()
# The pour is 40 pixels off the mouse, which stood at (520, 479) or (520, 480).
if(NOT log MATCHES "FoodPanel: 3 food pieces at \\(520, 4(39|40)\\)")
    message(FATAL_ERROR "log.htm shows no pour 40 pixels off the mouse:\n${log}")
endif()
if(NOT EXISTS "${USER}/GameInfo.xml")
    message(FATAL_ERROR "no saved game")
endif()
# Until the star tutorial has run, a fish counts the pieces it eats in the player's profile.
file(READ "${USER}/GameInfo.xml" saved)
if(NOT saved MATCHES "name=\"tutorial_num_piece\" type=\"int\" value=\"([0-9]+)\"" OR CMAKE_MATCH_1 LESS 1)
    message(FATAL_ERROR "the saved game shows no piece eaten:\n${saved}")
endif()
message(STATUS "pieces eaten: ${CMAKE_MATCH_1}")

# The share of the pixels of a window region (design coordinates, y up) near a colour.
find_program(CONVERT convert REQUIRED)
function(colour_share shot x y width height colour fuzz out)
    math(EXPR top "768 - ${y} - ${height}")
    execute_process(COMMAND ${CONVERT} "${RUN_FOLDER}/shots/${shot}.png" -crop ${width}x${height}+${x}+${top} +repage
                            -fuzz ${fuzz} -fill white -opaque "${colour}" -fill black +opaque white
                            -format "%[fx:mean]" info:
        OUTPUT_VARIABLE share RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    set(${out} "${share}" PARENT_SCOPE)
endfunction()

# The food button's orange jar in the panel row, and the jar at the mouse while pouring (the
# scenario compares both with their references). The pellets are flakes seen edge on, a few pixels
# each, in water the fish swim through: their share of the column below the mouse is reported, not
# judged; that the fish ate them is the save's count above.
colour_share(tank 140 36 40 40 "#D89040" 12% button)
colour_share(pour 470 430 100 100 "#D89040" 12% jar)
foreach(shot tank pour pour2 later)
    colour_share(${shot} 505 200 30 240 "#3A9A2A" 15% pellets_${shot})
endforeach()
message(STATUS "jar colour: button ${button}, at the mouse ${jar}; pellets before ${pellets_tank}, while "
               "falling ${pellets_pour} and ${pellets_pour2}, later ${pellets_later}")
if(button LESS 0.02 OR jar LESS 0.01)
    message(FATAL_ERROR "the food button or the jar at the mouse is not on the pictures")
endif()
