# After the toolkit-demo scenario (included by app/ScenarioEndToEnd.cmake with USER, the game's user
# folder): the log shows each step in order and holds no ERROR or FATAL line; the empty name left
# no reply of its own.
file(READ "${USER}/log.htm" text)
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
string(REGEX MATCHALL "new player popup closed" replies "${text}")
list(LENGTH replies count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the name popup answered ${count} times")
endif()
message(STATUS "the toolkit menu's popups answered in order")
