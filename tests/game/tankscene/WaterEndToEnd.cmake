# The water effect and the fog of a copy of the demo data at the two ends of the graphics quality: at quality 2
# (the settings' own) the tank is drawn through its scene target and the "Ripple" program; at
# quality 0 it draws straight to the screen. The still water looks the same either way: the
# background, the decorations and the panels stand where they do without the effect. A click and a
# drag through the water then ask for ripples (the log shows the click; the shots show the drag).
# Last, stars and coins fall through the water; the shots of their trails ("fall-*.png") are there
# to be looked at.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
set(source_data "${DATA}")
set(top "${WORK}")

# The share of a part of two shots (WIDTHxHEIGHT+X+Y of the window) that differs by more than the
# fuzz, in per mille.
function(changed_share a b crop out)
    execute_process(COMMAND ${COMPARE} -metric AE -fuzz 8% "${a}" "${b}" -crop ${crop} +repage null:
        ERROR_VARIABLE count RESULT_VARIABLE failed)
    execute_process(COMMAND ${CONVERT} "${a}" -crop ${crop} +repage -format "%[fx:w*h]" info:
        OUTPUT_VARIABLE area)
    math(EXPR permille "${count} * 1000 / ${area}")
    set(${out} "${permille}" PARENT_SCOPE)
endfunction()

foreach(quality 2 0)
    set(work "${top}/quality-${quality}")
    file(REMOVE_RECURSE "${work}")
    file(COPY "${source_data}/" DESTINATION "${work}/data")
    file(READ "${work}/data/Settings.xml" settings)
    string(REGEX REPLACE "quality=\"[0-9]\"" "quality=\"${quality}\"" settings "${settings}")
    # Developer mode: the driver slows the game while it takes the still water and the click's ring.
    string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
    file(WRITE "${work}/data/Settings.xml" "${settings}")
    # A first start measures the machine and leaves the effect off when the test frames are slow; a
    # busy machine is slow, and this run is about the effect, so any speed passes the measure.
    file(READ "${work}/data/GameInfo.xml" game_info)
    string(REPLACE "<DataElem name=\"ageIncreasingMultiplierInGame\""
        "<DataElem name=\"FpsNeed\" type=\"float\" value=\"1000\"/>\n    <DataElem name=\"ageIncreasingMultiplierInGame\""
        game_info "${game_info}")
    file(WRITE "${work}/data/GameInfo.xml" "${game_info}")
    set(user "${work}/Quorvel Entertainment/Brinemoor")
    set(shots "${work}/screenshots")
    # run_driver keeps the user folders in WORK: one of its own for each run.
    set(WORK "${work}")
    run_driver(result 240 "${PROGRAM}" "${work}/data" "${user}/log.htm" "${shots}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Brinemoor at quality ${quality} ended with ${result}")
    endif()
    file(READ "${user}/log.htm" log)
    if(quality EQUAL 2)
        set(expected "Tank: the water effect is on")
    else()
        set(expected "Tank: the water effect is off")
    endif()
    foreach(line "${expected}" "Application shutdown!")
        string(FIND "${log}" "${line}" position)
        if(position EQUAL -1)
            message(FATAL_ERROR "log.htm at quality ${quality} lacks \"${line}\":\n${log}")
        endif()
    endforeach()
    string(FIND "${log}" "Demo: the water ripples at" rippled)
    if(rippled EQUAL -1)
        message(FATAL_ERROR "the click at quality ${quality} did not reach the water:\n${log}")
    endif()
    string(FIND "${log}" "LUA: Error in call" lua)
    if(NOT lua EQUAL -1)
        message(FATAL_ERROR "log.htm at quality ${quality} has a script error:\n${log}")
    endif()
    set(still_${quality} "${shots}/still.png")
    # The water's fog: the pink shell at the back of the floor (800 deep) is more than half faded
    # into the water's blue, so the middle of it is no longer redder than blue. Drawn without the
    # fog it is a warm pink (red 240, blue 190).
    execute_process(COMMAND ${CONVERT} "${shots}/still.png" -crop 40x24+434+548 +repage -scale 1x1
                            -format "%[fx:int(255*u.r)] %[fx:int(255*u.b)]" info:
        OUTPUT_VARIABLE shell)
    string(REPLACE " " ";" shell "${shell}")
    list(GET shell 0 red)
    list(GET shell 1 blue)
    message(STATUS "the shell in the fog at quality ${quality}: red ${red}, blue ${blue}")
    if(red GREATER blue)
        message(FATAL_ERROR "the shell at quality ${quality} shows no fog: red ${red} over blue ${blue}")
    endif()
    # The ripples in the open water above the floor, against the still water: at quality 0 the
    # click's ring spreads round the click at (180, 208 from the top); at quality 2 the drag's
    # ripples bend the water along its path from x 180 to 720. A fish swimming through a part
    # changes a few per mille of it.
    if(quality EQUAL 2)
        changed_share("${shots}/still.png" "${shots}/ripples.png" "560x160+170+130" rippled)
        # 110 to 184 on a quiet machine; a slow one samples the drag in fewer frames (56 seen on
        # the sanitized build beside the whole suite, 28 beside a CPU hog and the whole suite),
        # still far above what a fish changes.
        set(least 20)
    else()
        # The shots while the ring spreads: the largest change counts (14 seen beside a CPU hog,
        # whose slow frames catch the ring less often at its widest).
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
    message(STATUS "the ripples at quality ${quality} change ${rippled} per mille of the water they cross")
    if(rippled LESS least)
        message(FATAL_ERROR "the ripples at quality ${quality} do not show: ${rippled} per mille of the water "
                            "they cross changed, at least ${least} expected")
    endif()
endforeach()
# The still water of both qualities. The rock and the shell on the floor stand still: through the
# water they are where they are without it. Over the whole tank only the swimming fish and the
# swaying plants differ (about 15 per mille); a 3D layer out of place moves every decoration.
changed_share("${still_2}" "${still_0}" "340x120+190+520" floor)
changed_share("${still_2}" "${still_0}" "900x560+0+90" tank)
message(STATUS "the still tank of qualities 2 and 0 differs in ${floor} per mille at the rock and shell, "
               "${tank} per mille in all")
# A fish swimming over the rock in one of the two pictures changes up to about 20 per mille there; a
# rock and shell out of place change several times that.
if(NOT floor LESS 30 OR NOT tank LESS 40)
    message(FATAL_ERROR "the tank through the water effect does not look like the tank drawn straight: "
                        "${floor} per mille at the rock and shell, ${tank} in all")
endif()
