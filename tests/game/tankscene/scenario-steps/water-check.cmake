# What a water scenario left (included by its check.cmake with QUALITY, RUN_FOLDER and USER): at
# quality 2 (the settings' own) the tank is drawn through its scene target and the "Ripple" program;
# at quality 0 it draws straight to the screen. The still water looks the same either way: the
# rock and the shell on the floor stand where they do without the effect. The click reached the
# water (the log's line), and the shots show its ripples; the water's fog fades the shell at the
# back of the floor.
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
set(shots "${RUN_FOLDER}/shots")

# The share of a part of two shots (WIDTHxHEIGHT+X+Y of the window, or of the picture) that
# differs by more than the fuzz, in per mille.
function(changed_share a b crop out)
    execute_process(COMMAND ${COMPARE} -metric AE -fuzz 8% "${a}" "${b}" -crop ${crop} +repage null:
        ERROR_VARIABLE count RESULT_VARIABLE failed)
    execute_process(COMMAND ${CONVERT} "${a}" -crop ${crop} +repage -format "%[fx:w*h]" info:
        OUTPUT_VARIABLE area)
    math(EXPR permille "${count} * 1000 / ${area}")
    set(${out} "${permille}" PARENT_SCOPE)
endfunction()

file(READ "${USER}/log.htm" log)
if(QUALITY EQUAL 2)
    set(expected "Tank: the water effect is on")
else()
    set(expected "Tank: the water effect is off")
endif()
foreach(line "${expected}" "Application shutdown!")
    string(FIND "${log}" "${line}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm at quality ${QUALITY} lacks \"${line}\":\n${log}")
    endif()
endforeach()
string(FIND "${log}" "Demo: the water ripples at" rippled)
if(rippled EQUAL -1)
    message(FATAL_ERROR "the click at quality ${QUALITY} did not reach the water:\n${log}")
endif()
string(FIND "${log}" "LUA: Error in call" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm at quality ${QUALITY} has a script error:\n${log}")
endif()

# The water's fog: the pink shell at the back of the floor (800 deep) is more than half faded into
# the water's blue, so the middle of it is no longer redder than blue. Drawn without the fog it is
# a warm pink (red 240, blue 190).
execute_process(COMMAND ${CONVERT} "${shots}/still.png" -crop 40x24+434+548 +repage -scale 1x1
                        -format "%[fx:int(255*u.r)] %[fx:int(255*u.b)]" info:
    OUTPUT_VARIABLE shell)
string(REPLACE " " ";" shell "${shell}")
list(GET shell 0 red)
list(GET shell 1 blue)
message(STATUS "the shell in the fog at quality ${QUALITY}: red ${red}, blue ${blue}")
if(red GREATER blue)
    message(FATAL_ERROR "the shell at quality ${QUALITY} shows no fog: red ${red} over blue ${blue}")
endif()

# The ripples in the open water above the floor, against the still water: at quality 0 the click's
# ring spreads round the click at (180, 208); at quality 2 the drag's ripples bend the water along
# its path from x 180 to 720. A fish swimming through a part changes a few per mille of it.
if(QUALITY EQUAL 2)
    changed_share("${shots}/still.png" "${shots}/ripples.png" "560x160+170+130" rippled)
    set(least 20)
else()
    # The shots while the ring spreads: the largest change counts.
    set(rippled 0)
    file(GLOB clicks "${shots}/click-*.png")
    foreach(click IN LISTS clicks)
        changed_share("${shots}/still.png" "${click}" "240x240+60+88" share)
        if(share GREATER rippled)
            set(rippled ${share})
        endif()
    endforeach()
    set(least 10)
endif()
message(STATUS "the ripples at quality ${QUALITY} change ${rippled} per mille of the water they cross")
if(rippled LESS least)
    message(FATAL_ERROR "the ripples at quality ${QUALITY} do not show: ${rippled} per mille of the water "
                        "they cross changed, at least ${least} expected")
endif()

# The still water of both qualities: through the water the rock and the shell are where they are
# without it. The other quality's still floor is its scenario's reference picture.
if(QUALITY EQUAL 2)
    set(other 0)
else()
    set(other 2)
endif()
get_filename_component(references "${CMAKE_CURRENT_LIST_DIR}/../scenarios" ABSOLUTE)
changed_share("${shots}/still-floor.png" "${references}/water-floor-${other}.png" "340x120+0+0" floor)
# The whole tank at half its size: the other quality's reference was made from its still shot by
# the same scaling.
execute_process(COMMAND ${CONVERT} "${shots}/still.png" -crop 900x560+0+90 +repage -scale 50% "${shots}/still-tank.png")
changed_share("${shots}/still-tank.png" "${references}/water-tank-${other}.png" "450x280+0+0" tank)
message(STATUS "the still tank of qualities ${QUALITY} and ${other} differs in ${floor} per mille at the rock "
               "and shell, ${tank} per mille in all")
# Over the whole tank only the swimming fish and the swaying plants differ (about 15 per mille); a
# fish over the rock changes up to about 20 per mille there; a 3D layer out of place moves every
# decoration, a rock and shell out of place change several times that.
if(NOT floor LESS 30 OR NOT tank LESS 40)
    message(FATAL_ERROR "the tank through the water effect does not look like the tank drawn straight: "
                        "${floor} per mille at the rock and shell, ${tank} in all")
endif()

# The stars and the coins fell through the water: the two stars' trails of sparks.
string(REGEX MATCHALL "the particle effect StarTrace" trails "${log}")
list(LENGTH trails trail_count)
if(trail_count LESS 2)
    message(FATAL_ERROR "the stars at quality ${QUALITY} shed ${trail_count} trails of sparks, 2 expected")
endif()
