# After the menu scenario (included by app/ScenarioEndToEnd.cmake with USER, the game's user
# folder): the log tells each popup's answer, the fish view's steps, the QUIT press and the
# shutdown, and no Lua error.
file(READ "${USER}/log.htm" log)
foreach(expected "Demo: MusicPopup closed with Ok" "Options: closed with Ok" "Demo: game mode Timed"
        "Demo: help closed" "Fish view: AdultFishButton" "Fish view: the clicked fish plays its trick" "Fish view: closed"
        "PriceErrorPopup: closed with Ok" "Demo: LoseLifePopup closed with" "Demo: quit pressed" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
message(STATUS "each of the menu's popups answered and closed; QUIT ended the game")
