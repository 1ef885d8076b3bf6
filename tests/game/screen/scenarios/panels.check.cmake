# After the panels scenario (included by app/ScenarioEndToEnd.cmake with USER): each popup opened
# and closed, the game saved and shut down, no ERROR line of the tank screen's panels, every coin
# booked and the save holding the money that the counter booked last.
file(READ "${USER}/log.htm" log)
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
file(READ "${USER}/GameInfo.xml" save)
if(NOT save MATCHES "name=\"Money\"[^>]*value=\"${money}\"" AND NOT save MATCHES "value=\"${money}\"[^>]*name=\"Money\"")
    message(FATAL_ERROR "the save does not hold the money ${money}")
endif()
