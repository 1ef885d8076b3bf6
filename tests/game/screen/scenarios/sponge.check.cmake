# After the sponge scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER): the
# sponge taken and the tank clean once, no ERROR line of the sponge, the clean tank saved, and the
# blots gone from the pictures.
file(READ "${USER}/log.htm" log)
foreach(expected "Demo: the tank screen shows" "SpongePanel: the sponge is taken" "SpongePanel: the tank is clean"
        "Demo: the glass is clean" "Game saved to" "Application shutdown!")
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
file(READ "${USER}/GameInfo.xml" saved)
if(NOT saved MATCHES "pollution=\"0\\.0+\"")
    message(FATAL_ERROR "the saved tank is not clean:\n${saved}")
endif()

# The blots are brown and olive: red above blue, where the water is blue above red. Their share
# of the water (design rows 200 to 650, above the floor and the panels) falls to the plants'
# once the glass is clean.
find_program(CONVERT convert REQUIRED)
function(dirt_share shot out)
    execute_process(COMMAND ${CONVERT} "${RUN_FOLDER}/shots/${shot}.png" -crop 1024x450+0+118 +repage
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
