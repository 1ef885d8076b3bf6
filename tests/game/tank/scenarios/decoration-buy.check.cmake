# After the decoration buying scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and
# USER): carried from the store, the tip "Cancel" in white beside it, which is gone once it is put
# down; out of the view, the placement marker over it. The purchase, the player's first decoration
# for coins, counts its price towards the decorations achievement (200 coins), which it does not
# complete: no "pay for tank decor_" in the saved game's statistics. The wheel turned while it is
# carried makes it bigger, its panel's turn button mirrors it: both saved with it.
find_program(CONVERT convert REQUIRED)
set(user "${USER}")
set(shots "${RUN_FOLDER}/shots")
file(READ "${user}/log.htm" log)
expect_log_has("${log}" "Store: Beauty " " placed for " "Application shutdown!")
foreach(unwanted "Decorations.xml error" "LUA: Error in call")
    string(FIND "${log}" "${unwanted}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${unwanted}\":\n${log}")
    endif()
endforeach()
file(READ "${user}/GameInfo.xml" saved)
# Its price is the decorations achievement's progress towards its 200 coins: not complete, so the
# statistics name no stage of it.
string(FIND "${saved}" "pay for tank decor_" position)
if(NOT position EQUAL -1)
    message(FATAL_ERROR "one decoration completed the decorations achievement (\"pay for tank decor_\")")
endif()
if(NOT saved MATCHES "<Achievement id=\"2\" progress=\"([0-9]+)\"" OR CMAKE_MATCH_1 EQUAL 0
   OR NOT CMAKE_MATCH_1 LESS 200)
    message(FATAL_ERROR "the decorations achievement does not hold the price paid: ${CMAKE_MATCH_0}")
endif()
# The wheel turned while the decoration was carried: the bought one is saved bigger than the demo
# tank's own decorations, which keep their size 1.
string(REGEX MATCH "Store: Beauty ([A-Za-z_0-9]+) " bought "${log}")
set(bought "${CMAKE_MATCH_1}")
# The panel's turn button pressed after it was put down: that one is saved mirrored.
string(REGEX MATCHALL "<itemInfo name=\"${bought}\" type=\"[a-z]+\" sizeMultiplier=\"[0-9.]+\"[^>]* mirrored=\"[a-z]+\""
       sizes "${saved}")
set(biggest 0)
set(mirrored "")
foreach(size IN LISTS sizes)
    string(REGEX REPLACE ".*sizeMultiplier=\"([0-9]+)\\.([0-9][0-9]).*" "\\1\\2" hundredths "${size}")
    if(hundredths GREATER biggest)
        set(biggest ${hundredths})
        string(REGEX REPLACE ".* mirrored=\"([a-z]+)\"" "\\1" mirrored "${size}")
    endif()
endforeach()
message(STATUS "the bought ${bought}: biggest saved size ${biggest} hundredths, mirrored ${mirrored}")
if(NOT biggest GREATER 105)
    message(FATAL_ERROR "the wheel did not make the carried ${bought} bigger: ${sizes}")
endif()
if(NOT mirrored STREQUAL "true")
    message(FATAL_ERROR "the panel's turn button did not mirror the bought ${bought}: ${sizes}")
endif()
# The share of a part of a shot in a colour (an fx test on u), in parts per hundred thousand.
function(share shot crop test out)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop ${crop} +repage -fx "(${test}) ? 1 : 0"
                            -format "%[fx:mean*100000]" info:
        OUTPUT_VARIABLE value RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    string(REGEX REPLACE "\\..*" "" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
# The tip's white letters beside the carried decoration (right of and below the pointer), gone once
# it is put down: the put-down picture is taken with the pointer moved to the top left, and the
# place beside it must have no tip (the place of the put-down decoration is no test: the stars
# of the purchase fall past it with their white "click to collect" labels).
set(white "u.r > 0.85 && u.g > 0.85 && u.b > 0.85")
share(carried "140x40+290+492" "${white}" tipped)
share(placed "140x40+30+92" "${white}" untipped)
# The marker's red over the decoration out of the view, at the bottom edge of the window.
set(red "u.r > 0.7 && u.g < 0.3 && u.b < 0.3")
share(outside "240x40+180+728" "${red}" marked)
share(carried "240x40+180+728" "${red}" unmarked)
message(STATUS "cancel tip: ${tipped} carried, ${untipped} put down; marker: ${marked} outside, ${unmarked} inside "
               "(per 100000)")
if(NOT tipped GREATER 300 OR NOT untipped LESS 100)
    message(FATAL_ERROR "no cancel tip beside the carried decoration: ${tipped} carried, ${untipped} put down "
                        "(per 100000)")
endif()
if(NOT marked GREATER 1000 OR NOT unmarked EQUAL 0)
    message(FATAL_ERROR "no placement marker over the decoration out of the view: ${marked} outside, ${unmarked} "
                        "inside (per 100000)")
endif()
