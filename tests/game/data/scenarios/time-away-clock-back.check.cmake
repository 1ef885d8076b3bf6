# The exit time is written into the save at the shutdown, after the last frame: only the file left can tell its form (a double, whole seconds).
file(READ "${USER}/GameInfo.xml" saved)
if(NOT saved MATCHES "name=\"ExitTimeInSeconds\" type=\"([a-z]+)\" value=\"([^\"]*)\"")
    message(FATAL_ERROR "the save has no exit time:\n${saved}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL "double" OR NOT CMAKE_MATCH_2 STREQUAL "1767225600")
    message(FATAL_ERROR "the save's exit time is not the clock in whole seconds: ${CMAKE_MATCH_0}")
endif()
