# The tank screen's panels on a copy of the demo data with the developer keys on: coins dropped
# into the tank and collected by clicks raise the money counter and the saved money; the trophies
# button and the welcome line open their popups over the tank, which close again. The log must
# show each step and no ERROR line of the tank screen's panels; the saved game holds the money
# that the counter booked last.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Demo: the tank screen shows" "Tank screen: TrophiesPopup opens" "Tank screen: TrophiesPopup closed with"
        "Tank screen: ChangePlayerPopup opens" "Tank screen: ChangePlayerPopup closed with" "Game saved to"
        "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "MoneyPanel|ExperienceProgressPanel|ExperienceStarPanel|ButtonPanel|FreeCoinButton|ChangePlayerPanel|PrequelPanel|TrophiesPopupLayerFunc|TankWidgetFunc|Panels file")
        message(FATAL_ERROR "log.htm has an ERROR line of the tank screen's panels: ${line}")
    endif()
endforeach()
# Every collected coin is booked; the last booking is the money that the save must hold.
string(REGEX MATCHALL "MoneyPanel: [0-9]+ coins booked, money now [0-9]+" bookings "${log}")
list(LENGTH bookings count)
if(count EQUAL 0)
    message(FATAL_ERROR "no coin was booked:\n${log}")
endif()
list(GET bookings -1 last)
string(REGEX REPLACE ".*money now ([0-9]+)" "\\1" money "${last}")
message(STATUS "${count} coin bookings, money now ${money}")
file(READ "${user}/GameInfo.xml" save)
if(NOT save MATCHES "name=\"Money\"[^>]*value=\"${money}\"" AND NOT save MATCHES "value=\"${money}\"[^>]*name=\"Money\"")
    message(FATAL_ERROR "the save does not hold the money ${money}")
endif()
