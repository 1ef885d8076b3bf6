# A click on a swimming fish in the tank of a copy of the demo data: the fish says a line in a
# speech balloon and plays its species' trick to its end, with no script error.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
# Developer mode: the driver asks the game where a fish is (key B) before it clicks.
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 300 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
string(REGEX MATCH "Demo: a clicked fish does its trick ([a-z_]+)" clicked "${log}")
if(clicked STREQUAL "")
    message(FATAL_ERROR "no fish was clicked:\n${log}")
endif()
set(trick "${CMAKE_MATCH_1}")
foreach(expected "Fish: the trick ${trick} plays" "Fish: the trick ${trick} played to its end" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
foreach(unwanted "Lua error" "LUA: Error in call" "NoSuchText")
    string(FIND "${log}" "${unwanted}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${unwanted}\":\n${log}")
    endif()
endforeach()
# The speech balloon: its white body over the blue water. The share of near-white pixels in the
# water (above the floor, left of the button column) grows by the balloon's area from the shot
# before the click to the shots while the fish talks.
find_program(CONVERT convert REQUIRED)
function(white_share shot out)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop 900x560+0+90 +repage
                            -fx "(u.r > 0.9 && u.g > 0.9 && u.b > 0.9) ? 1 : 0" -format "%[fx:mean]" info:
        OUTPUT_VARIABLE share RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    set(${out} "${share}" PARENT_SCOPE)
endfunction()
white_share(before before)
white_share(talk-1 talk1)
white_share(talk-2 talk2)
message(STATUS "white share of the water: before ${before}, talking ${talk1} and ${talk2}")
execute_process(COMMAND awk "BEGIN { exit !(${talk1} > ${before} + 0.004 || ${talk2} > ${before} + 0.004) }"
                RESULT_VARIABLE shown)
if(NOT shown EQUAL 0)
    message(FATAL_ERROR "the screenshots show no balloon: before ${before}, talking ${talk1} and ${talk2}")
endif()
