# After the hidden-object scenario (included by app/ScenarioEndToEnd.cmake with USER and
# RUN_FOLDER): the log holds the level's course in its order, each tutorial step shown once, the
# level's total settled, shown, counted up to and paid alike, the money booked and saved; the
# counted-up screen shows its plate and the hint button's step its glints.
find_program(CONVERT convert REQUIRED)
set(shots "${RUN_FOLDER}/shots")
file(READ "${USER}/log.htm" text)
# The idle hint is step 1 or step 12, by the side of the item it points at.
string(REGEX MATCH "ISpy tutorial: step (12|1) shown" hint_line "${text}")
set(hint "${CMAKE_MATCH_1}")
if(NOT hint_line)
    message(FATAL_ERROR "the log has no idle hint:\n${text}")
endif()
set(previous -1)
foreach(expected "ISpy: the hidden-object screen opens" "Level: Level_" "Items on level: 10"
        "ISpy tutorial: step 0 shown" "ISpy tutorial: step 0 hidden"
        "ISpy tutorial: step ${hint} shown" "ISpy tutorial: step ${hint} hidden"
        "ISpy tutorial: step 4 shown" "ISpy tutorial: effect HintButtonGlints shows at 903, 50" "ISpy tutorial: step 4 hidden"
        "ISpy level settled: gameTotal" "ISpy statistics: total" "ISpy statistics: counted up to"
        "ISpy statistics: closed" "ISpy: the level paid" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS 0 OR position LESS previous)
        message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
    endif()
    set(previous ${position})
endforeach()
# Each step shows once: the player's profile records it.
foreach(step 0 ${hint} 4)
    string(REGEX MATCHALL "ISpy tutorial: step ${step} shown" shown "${text}")
    list(LENGTH shown count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "step ${step} was shown ${count} times:\n${text}")
    endif()
endforeach()
string(REGEX MATCH "ISpy level settled: gameTotal ([0-9]+)" settled "${text}")
set(total ${CMAKE_MATCH_1})
string(REGEX MATCH "ISpy statistics: total ([0-9]+), shells ([0-9]+), lines ([0-9]+)" shown "${text}")
set(shown_total ${CMAKE_MATCH_1})
set(lines ${CMAKE_MATCH_3})
string(REGEX MATCH "ISpy statistics: counted up to ([0-9]+)" counted "${text}")
set(counted_total ${CMAKE_MATCH_1})
string(REGEX MATCH "the level paid ([0-9]+) in coins" paid "${text}")
set(reward ${CMAKE_MATCH_1})
# The reward falls into the tank as coins; the money counter books them as they arrive.
string(REGEX MATCHALL "coins booked, money now [0-9]+" booked "${text}")
if(NOT booked)
    message(FATAL_ERROR "the log books no coins:\n${text}")
endif()
list(GET booked -1 last)
string(REGEX MATCH "[0-9]+$" money "${last}")
if(reward LESS 1)
    message(FATAL_ERROR "the level paid nothing:\n${text}")
endif()
if(NOT shown_total EQUAL total OR NOT counted_total EQUAL total OR NOT reward EQUAL total)
    message(FATAL_ERROR "the level's total ${total}, the screen's ${shown_total}, counted ${counted_total}, "
                        "paid ${reward}")
endif()
# Found items, time bonus, level bonus and no-hint bonus: a quick first level without hints.
if(NOT lines EQUAL 4)
    message(FATAL_ERROR "the statistics screen showed ${lines} lines, expected 4")
endif()
# The new player starts with 500: the saved game holds the reward's coins on top.
math(EXPR expected "500 + ${reward}")
if(NOT money EQUAL expected)
    message(FATAL_ERROR "money ${money} after a reward of ${reward}, expected ${expected}")
endif()
file(READ "${USER}/GameInfo.xml" save)
string(FIND "${save}" "name=\"Money\" type=\"int\" value=\"${money}\"" found)
if(found LESS 0)
    message(FATAL_ERROR "the saved game lacks the money ${money}:\n${save}")
endif()
foreach(shot tutorial-welcome tutorial-idle-hint tutorial-hint-button statistics-caption statistics)
    if(NOT EXISTS "${shots}/${shot}.png")
        message(FATAL_ERROR "no screenshot ${shot}.png")
    endif()
endforeach()
# The counted-up screen: the popup's dark blue plate fills the middle of the window, and the
# gold of the total's digits shows in its lower part (window rows, y down).
execute_process(COMMAND ${CONVERT} "${shots}/statistics.png" -crop 400x120+312+330 +repage -scale 1x1!
                        -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:
                OUTPUT_VARIABLE plate)
separate_arguments(plate)
list(GET plate 0 red)
list(GET plate 2 blue)
if(NOT blue GREATER red)
    message(FATAL_ERROR "the statistics popup is not on screen (mean colour ${plate})")
endif()
# The hint button's step: its glints sparkle around the button (window rows, y down), where the
# idle hint's picture had none.
execute_process(COMMAND ${CONVERT} "${shots}/tutorial-idle-hint.png" "${shots}/tutorial-hint-button.png"
                        -crop 130x110+838+658 +repage
                        -fx "(v.b>=0.9 && v.g>=0.85 && !(u.b>=0.9 && u.g>=0.85)) ? 1 : 0"
                        -format "%[fx:int(mean*w*h+0.5)]" info:
                OUTPUT_VARIABLE glints)
if(glints LESS 15)
    message(FATAL_ERROR "no glints around the hint button in its tutorial step (${glints} pixels)")
endif()
message(STATUS "hidden-object level paid ${reward} after its statistics counted ${counted_total}; "
               "the saved game holds ${money}")
