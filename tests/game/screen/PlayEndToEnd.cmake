# The tank screen's play button on a copy of the demo data: it starts the hidden-object mode, as
# the toolkit menu's button does; the level's end brings the tank screen back in its tank regime
# with the reward booked and saved. The log must show each step and no ERROR line of the tank
# screen's start of the game.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 360 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Tank screen: the play button starts the hidden-object mode" "ISpy: the hidden-object screen opens"
        "ISpy: the level paid" "Tank screen: back from the hidden-object mode" "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "PlayPanel|TankWidget|ISpyGoToTank|TankLayerHandler|PlayISpy")
        message(FATAL_ERROR "log.htm has an ERROR line of the play button's way: ${line}")
    endif()
endforeach()
string(REGEX MATCHALL "MoneyPanel: [0-9]+ coins booked, money now [0-9]+" bookings "${log}")
list(GET bookings -1 last)
string(REGEX REPLACE ".*money now ([0-9]+)" "\\1" money "${last}")
file(READ "${user}/GameInfo.xml" save)
if(NOT save MATCHES "name=\"Money\" type=\"int\" value=\"${money}\"")
    message(FATAL_ERROR "the save does not hold the money ${money}")
endif()
