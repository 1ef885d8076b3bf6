# After the transitions scenario (included by app/ScenarioEndToEnd.cmake with USER and RUN_FOLDER):
# the log's order of the transitions and the screens they end on, no ERROR line; and the pictures:
# the extras screen unlike itself under the fading cut scene and whole again after the closing
# movie, the tank darker while it comes back from black than after.
find_program(CONVERT convert REQUIRED)
set(shots "${RUN_FOLDER}/shots")
file(READ "${USER}/log.htm" log)
set(rest "${log}")
foreach(expected "Demo: the toolkit menu shows" "Transition: MultCrossFade starts" "Extras: the extras screen shows"
        "Extras: the closing movie plays" "Transition: TimedBlockController starts" "Transition: Fader starts"
        "Extras: the closing movie closed" "Extras: back to the tank" "Transition: CrossFade starts"
        "Transition: the tank screen swapped in" "Demo: the tank screen shows" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    message(FATAL_ERROR "log.htm has an ERROR line: ${line}")
endforeach()

# The mean brightness of a screenshot, 0 to 1.
function(brightness shot out)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -colorspace Gray -format "%[fx:mean]" info:
        OUTPUT_VARIABLE value RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
# How far two screenshots differ: the mean of their per-pixel difference, 0 to 1.
function(difference first second out)
    execute_process(COMMAND ${CONVERT} "${shots}/${first}.png" "${shots}/${second}.png" -compose difference
                            -composite -colorspace Gray -format "%[fx:mean]" info:
        OUTPUT_VARIABLE value RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot compare ${first}.png and ${second}.png")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
brightness(tank-from-black dark)
brightness(tank light)
difference(extras-fading-in extras under_movie)
difference(extras-after-movie extras after_movie)
message(STATUS "brightness: the tank coming back from black ${dark}, after ${light}; the extras screen under "
               "the fading cut scene differs from after by ${under_movie}; "
               "the extras screen after the closing movie differs from before by ${after_movie}")
if(NOT dark LESS light)
    message(FATAL_ERROR "the tank screen was not darker while it came back from black (${dark} against ${light})")
endif()
# The cut scene's last picture (the chest on the sand) still stands over the extras screen.
if(under_movie LESS 0.08)
    message(FATAL_ERROR "no cut scene over the extras screen while it came in (difference ${under_movie})")
endif()
# The screen's fish and bubbles move: a few per cent of difference are its own life.
if(NOT after_movie LESS 0.08)
    message(FATAL_ERROR "the extras screen is not itself again after the closing movie (difference ${after_movie})")
endif()
