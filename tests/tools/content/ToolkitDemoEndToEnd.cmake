# The first screen of the demo data with the game's own controls, worked from outside on a copy of
# data/: the load screen's click, the new-player popup (an empty name refused, then a typed one and
# Enter), the music popup's check box, the game-mode popup, help on F1, Alt+F4. The program must
# end with 0, the log must show each step in order and hold no ERROR or FATAL line.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
set(log "${WORK}/Quorvel Entertainment/Brinemoor/log.htm")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${log}" "${WORK}/screenshots")
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${text}")
endif()
# ERROR lines are red, FATAL lines yellow on red.
foreach(bad "color='Red'>" "style='background-color:Red'>")
    string(FIND "${text}" "${bad}" position)
    if(NOT position EQUAL -1)
        string(SUBSTRING "${text}" ${position} 300 line)
        message(FATAL_ERROR "log.htm has an ERROR or FATAL line: ${line}")
    endif()
endforeach()
set(rest "${text}")
foreach(expected "Brinemoor demo data loaded" "Load screen removed"
        "Demo: popup on screen NewPlayerNamePopup" "Demo: new player popup closed with Ok, name [Zed]"
        "Demo: popup on screen MusicPopup" "Demo: MusicOn is now true" "Demo: MusicPopup closed with Ok"
        "Demo: popup on screen GameModePopup" "Demo: game mode Relaxed" "money counter finished after"
        "Demo: help shown" "Demo: help closed" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${text}")
    endif()
    # Each later line is searched for after the one before it.
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
# The empty name left no reply of its own.
string(REGEX MATCHALL "new player popup closed" replies "${text}")
list(LENGTH replies count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the name popup answered ${count} times")
endif()
