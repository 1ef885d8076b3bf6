# After the fish click scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER): the
# clicked fish played its species' trick to its end, with no script error; every step of the click,
# the dialog, the thought, the hearts and the two taps on the glass is in the log. The balloon's
# white and the hearts' pink show in the shots taken while the fish talks and sends up hearts.
set(shots "${RUN_FOLDER}/shots")
file(READ "${USER}/log.htm" log)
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
                 "Demo: a tap on the glass scares a fish (1 taps)" "Demo: a tap on the glass scares a fish (2 taps)"
                 "Demo: a fish tapped again takes a second fright"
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

find_program(CONVERT convert REQUIRED)
# The share of the water's pixels (the shot's 900x560 from row 90 down, above the floor and left of
# the button column) for which the fx test holds.
function(share_of shot test out)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop 900x560+0+90 +repage
                            -fx "(${test}) ? 1 : 0" -format "%[fx:mean]" info:
        OUTPUT_VARIABLE share RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    set(${out} "${share}" PARENT_SCOPE)
endfunction()
# True when the awk condition holds.
function(holds condition out)
    execute_process(COMMAND awk "BEGIN { exit !(${condition}) }" RESULT_VARIABLE failed)
    if(failed EQUAL 0)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
# The speech balloon: its white body over the blue water. The water of a shot without a balloon has
# almost no white, so a share of 0.004 is the balloon's.
set(white "u.r > 0.9 && u.g > 0.9 && u.b > 0.9")
share_of(before "${white}" white_before)
share_of(talk "${white}" white_talking)
message(STATUS "white share of the water: before ${white_before}, talking ${white_talking}")
holds("${white_talking} > 0.004" shown)
if(NOT shown)
    message(FATAL_ERROR "the screenshot shows no balloon: before ${white_before}, talking ${white_talking}")
endif()
# The hearts: their pink (red high, green low, some blue) in the water, by fifty pixels or more than
# in the less pink of the shots before the click and while the fish talks (hearts a pixel wide, as
# they once were, add none), in one of the shots while they rise.
set(pink "u.r > 0.8 && u.g < 0.6 && u.b > 0.25 && u.b < 0.8")
share_of(before "${pink}" pink_before)
share_of(talk "${pink}" pink_talking)
holds("${pink_talking} < ${pink_before}" less)
if(less)
    set(pink_before "${pink_talking}")
endif()
set(pinks "")
set(hearts FALSE)
foreach(shot hearts-1 hearts-2)
    share_of(${shot} "${pink}" share)
    list(APPEND pinks "${share}")
    holds("${share} > ${pink_before} + 0.0001" over)
    if(over)
        set(hearts TRUE)
    endif()
endforeach()
message(STATUS "pink share of the water: before ${pink_before}, hearts ${pinks}")
if(NOT hearts)
    message(FATAL_ERROR "the screenshots show no hearts: before ${pink_before}, after ${pinks}")
endif()
