# A click on a swimming fish in the tank of a copy of the demo data: the fish says a line in a
# speech balloon and plays its species' trick to its end, with no script error. Clicked again it is
# cross, and once more it frowns again; it thinks of a decoration of the tank, the other fish in
# view answers it, hearts rise from its mouth, and two taps on the glass beside another fish
# scare that one twice.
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
# The device skins the demo's fish, so the pick under the pointer is the fish drawn in its colour.
foreach(expected "Fish: the trick ${trick} plays" "Fish: the trick ${trick} played to its end"
                 "picked under the pointer by its colour (&quot;FishPick&quot;)" "Demo: the clicked fish is surprised"
                 "Demo: the fish clicked again is cross" "Demo: the fish clicked yet again frowns once more"
                 "Demo: the fish takes the message AddNextClick"
                 "Demo: the fish thinks about the decoration Decor_" "Fish: the particle effect Hearts"
                 "Demo: a tap on the glass scares a fish" "Demo: a fish tapped again takes a second fright"
                 "Demo: a fish in view waits to answer the clicked fish" "Demo: the fish in view is surprised to be spoken to"
                 "Demo: the other fish answers in the dialog scene FishClickAnswer" "Demo: the answering fish swims on"
                 "Demo: the answering fish looks over at the clicked fish" "Demo: the answering fish does its trick"
                 "Demo: the clicked fish holds its fins and tail still"
                 "Demo: the clicked fish swims on with a brisk beat of its fins"
                 "Demo: the frightened fish's eyes dart to the glass (1 direction)" "Demo: the frightened fish dashes off ("
                 "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
foreach(unwanted "Lua error" "LUA: Error in call" "NoSuchText" "No fish with index")
    string(FIND "${log}" "${unwanted}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${unwanted}\":\n${log}")
    endif()
endforeach()
# The speech balloon: its white body over the blue water. The share of near-white pixels in the
# water (above the floor, left of the button column) in the shots while the fish talks.
find_program(CONVERT convert REQUIRED)
# The share of the water's pixels (the shot's 900x560 from 90 down) for which the fx test holds.
function(share_of shot test out)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop 900x560+0+90 +repage
                            -fx "(${test}) ? 1 : 0" -format "%[fx:mean]" info:
        OUTPUT_VARIABLE share RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    set(${out} "${share}" PARENT_SCOPE)
endfunction()
set(white "u.r > 0.9 && u.g > 0.9 && u.b > 0.9")
share_of(before "${white}" before)
# Any of the six shots while the fish talks: on a slow machine the balloon may come after the first.
# The water of a shot without a balloon has almost no white (the shot before the click may hold an
# idle fish's balloon; the click's behaviours clear the balloons of both fish), so a share of 0.004
# is the balloon's.
set(talking "")
set(shown 1)
foreach(i 1 2 3 4 5 6)
    if(EXISTS "${shots}/talk-${i}.png")
        share_of(talk-${i} "${white}" share)
        list(APPEND talking "${share}")
        execute_process(COMMAND awk "BEGIN { exit !(${share} > 0.004) }" RESULT_VARIABLE over)
        if(over EQUAL 0)
            set(shown 0)
        endif()
    endif()
endforeach()
message(STATUS "white share of the water: before ${before}, talking ${talking}")
if(NOT shown EQUAL 0)
    message(FATAL_ERROR "the screenshots show no balloon: before ${before}, talking ${talking}")
endif()
# The hearts: their pink (red high, green low, some blue) in the water, in any of the shots after
# they started, by fifty pixels or more than in the least pink shot before them (hearts a pixel
# wide, as they once were, add none). The shot before the click may hold an idle fish's pink
# thought; the shots while the fish talks hold no hearts yet.
set(pink "u.r > 0.8 && u.g < 0.6 && u.b > 0.25 && u.b < 0.8")
share_of(before "${pink}" pink_before)
foreach(i 1 2 3 4 5 6)
    if(EXISTS "${shots}/talk-${i}.png")
        share_of(talk-${i} "${pink}" share)
        execute_process(COMMAND awk "BEGIN { exit !(${share} < ${pink_before}) }" RESULT_VARIABLE less)
        if(less EQUAL 0)
            set(pink_before "${share}")
        endif()
    endif()
endforeach()
set(pinks "")
set(hearts 1)
# Any of the shots while the hearts rise (the driver takes them for ten seconds).
file(GLOB heart_shots "${shots}/hearts-*.png")
foreach(file IN LISTS heart_shots)
    get_filename_component(shot "${file}" NAME_WE)
    share_of(${shot} "${pink}" share)
    list(APPEND pinks "${share}")
    execute_process(COMMAND awk "BEGIN { exit !(${share} > ${pink_before} + 0.0001) }" RESULT_VARIABLE over)
    if(over EQUAL 0)
        set(hearts 0)
    endif()
endforeach()
message(STATUS "pink share of the water: before ${pink_before}, hearts ${pinks}")
if(NOT hearts EQUAL 0)
    message(FATAL_ERROR "the screenshots show no hearts: before ${pink_before}, after ${pinks}")
endif()
