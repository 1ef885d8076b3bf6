# The demo data as a player cleans a dirty tank: a first run saves the game; the save's exit
# time is then put eight hours back, so the tank got dirty while the player was away; the second
# run shows the blots, the sponge button makes the mouse the sponge, strokes over the water wipe
# them, and the tank becomes clean ("TankClean" once). The screenshots before and after show the
# blots gone.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
foreach(run 1 2)
    if(run EQUAL 2)
        file(READ "${user}/GameInfo.xml" saved)
        if(NOT saved MATCHES "name=\"ExitTimeInSeconds\" type=\"[a-z]+\" value=\"([0-9.e+]+)\"")
            message(FATAL_ERROR "the first run's save has no exit time:\n${saved}")
        endif()
        string(TIMESTAMP now "%s" UTC)
        math(EXPR away "${now} - 8 * 3600")
        string(REGEX REPLACE "name=\"ExitTimeInSeconds\" type=\"[a-z]+\" value=\"[0-9.e+]+\""
                             "name=\"ExitTimeInSeconds\" type=\"double\" value=\"${away}\"" saved "${saved}")
        file(WRITE "${user}/GameInfo.xml" "${saved}")
    endif()
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
                XDG_CONFIG_HOME=${WORK}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
                ASAN_OPTIONS=detect_leaks=0 bash "${DRIVER}" "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}" ${run}
        RESULT_VARIABLE result
        TIMEOUT ${E2E_LIMIT_240})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Brinemoor ended with ${result} in run ${run}")
    endif()
endforeach()
file(READ "${user}/log.htm" log)
foreach(expected "Demo: the tank screen shows" "SpongePanel: the tank is clean" "Demo: the glass is clean"
        "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(REGEX MATCHALL "SpongePanel: the tank is clean" cleans "${log}")
list(LENGTH cleans count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the tank became clean ${count} times")
endif()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "SpongePanel|Tank tutorial|TankWidget|Panels file|GetPollutionPos|FishAllCleanedUp")
        message(FATAL_ERROR "log.htm has an ERROR line of the sponge: ${line}")
    endif()
endforeach()
# The clean tank is saved clean.
file(READ "${user}/GameInfo.xml" saved)
if(NOT saved MATCHES "pollution=\"0\\.0+\"")
    message(FATAL_ERROR "the saved tank is not clean:\n${saved}")
endif()

# The blots are brown and olive: red above blue, where the water is blue above red. Their share
# of the water (design rows 200 to 650, above the floor and the panels) falls to the plants'
# once the glass is clean.
find_program(CONVERT convert REQUIRED)
function(dirt_share shot out)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop 1024x450+0+118 +repage
                            -fx "(u.r > u.b + 0.08) ? 1 : 0" -format "%[fx:mean]" info:
        OUTPUT_VARIABLE share RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    set(${out} "${share}" PARENT_SCOPE)
endfunction()
dirt_share(dirty before)
dirt_share(clean after)
message(STATUS "dirt share of the water: before ${before}, after ${after}")
# CMake compares but does not multiply floats: the clean share must be below half the dirty one.
execute_process(COMMAND awk "BEGIN { exit !(${before} >= 0.02 && ${after} < 0.5 * ${before}) }" RESULT_VARIABLE gone)
if(NOT gone EQUAL 0)
    message(FATAL_ERROR "the screenshots show no blots gone: before ${before}, after ${after}")
endif()
