# The player chooser on a copy of the demo data: names visible, two players made, a switch between
# players through the cross-fade, one renamed, one deleted. The log must show each step and no Lua
# error; the save holds the players that are left.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 300 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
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
file(READ "${user}/GameInfo.xml" save)
if(NOT save MATCHES "Tomas")
    message(FATAL_ERROR "the save lacks the player Tomas")
endif()
if(save MATCHES "Maren" OR save MATCHES "Marina")
    message(FATAL_ERROR "the save still holds the deleted player")
endif()
