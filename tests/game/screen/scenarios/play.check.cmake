# After the play scenario (included by app/ScenarioEndToEnd.cmake with USER): the log shows the play
# button starting the hidden-object mode, the level paid and the way back to the tank screen, the
# save and the shutdown; no Lua error and no ERROR line of the play button's way; the save holds the
# money of the last booking.
file(READ "${USER}/log.htm" log)
expect_log_has("${log}" "Tank screen: the play button starts the hidden-object mode" "ISpy: the hidden-object screen opens"
               "ISpy: the level paid" "Tank screen: back from the hidden-object mode" "Game saved to"
               "Application shutdown!")
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "PlayPanel|TankWidget|ISpyGoToTank|TankLayerHandler|PlayISpy")
        message(FATAL_ERROR "log.htm has an ERROR line of the play button's way: ${line}")
    endif()
endforeach()
string(REGEX MATCHALL "MoneyPanel: [0-9]+ coins booked, money now [0-9]+" bookings "${log}")
if(NOT bookings)
    message(FATAL_ERROR "log.htm books no coins:\n${log}")
endif()
list(GET bookings -1 last)
string(REGEX REPLACE ".*money now ([0-9]+)" "\\1" money "${last}")
file(READ "${USER}/GameInfo.xml" save)
if(NOT save MATCHES "name=\"Money\" type=\"int\" value=\"${money}\"")
    message(FATAL_ERROR "the save does not hold the money ${money}")
endif()
message(STATUS "the play button's level booked and saved ${money} coins")
