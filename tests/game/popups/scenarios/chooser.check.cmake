# After the chooser scenario (included by app/ScenarioEndToEnd.cmake with USER, the game's user
# folder): the log tells each step (the new players playing, the cross-fades, the switch back, the
# rename, the deletion, the chooser's closing), the save and the shutdown, and no Lua error; the
# save holds Tomas and not the deleted player.
file(READ "${USER}/log.htm" log)
foreach(expected "Demo: new player Maren is playing" "Players: the cross-fade ended" "Player is playing"
        "Demo: new player Tomas is playing"
        "Chooser: Maren renamed Marina" "Chooser: Marina deleted" "Tank screen: ChangePlayerPopup closed with"
        "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(NOT position GREATER -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
file(READ "${USER}/GameInfo.xml" save)
if(NOT save MATCHES "Tomas")
    message(FATAL_ERROR "the save lacks the player Tomas")
endif()
if(save MATCHES "Maren" OR save MATCHES "Marina")
    message(FATAL_ERROR "the save still holds the deleted player")
endif()
message(STATUS "the chooser made Maren and Tomas, switched back, renamed and deleted Marina")
