# After the time-away scenario with the clock set back (included by app/ScenarioEndToEnd.cmake with
# RUN_FOLDER and USER): the game read the save's exit time, an hour ahead of its clock, counted the
# time away as -3600 s and aged no tank, saying so; its save holds its own clock in whole seconds.
file(READ "${USER}/log.htm" log)
foreach(expected "Time away: -3600 s (now 1767225600, saved at 1767229200)"
                 "The clock is 3600 s behind the saved exit time: no time away for tank" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
file(READ "${USER}/GameInfo.xml" saved)
if(NOT saved MATCHES "name=\"ExitTimeInSeconds\" type=\"([a-z]+)\" value=\"([^\"]*)\"")
    message(FATAL_ERROR "the save has no exit time:\n${saved}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL "double" OR NOT CMAKE_MATCH_2 STREQUAL "1767225600")
    message(FATAL_ERROR "the save's exit time is not the clock in whole seconds: ${CMAKE_MATCH_0}")
endif()
