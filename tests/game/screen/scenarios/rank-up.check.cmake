# After the rank-up scenario (included by app/ScenarioEndToEnd.cmake with USER): the rank-up popup
# opened once, wheeled both ways and closed with Ok, the experience popup likewise, the rename
# asked; no Lua error and no ERROR line of the rank-up; the save holds rank 2, 600 coins and the
# tank's new name.
file(READ "${USER}/log.htm" log)
foreach(expected "Tank screen: RankUpPopup opens" "RankUpPopup: the wheel (-1), strip at 1 of"
        "RankUpPopup: the wheel (1), strip at 0 of" "RankUpPopup: closed with Ok" "Tank screen: ExperiencePanelPopup opens"
        "ExperiencePanelPopup: the wheel (-1), strip at 0 of 2 (3 shown)" "ExperiencePanelPopup: closed with Ok" "Demo: popup on screen RenameTankPopup" "Game saved to"
        "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(REGEX MATCHALL "Tank screen: RankUpPopup opens" openings "${log}")
list(LENGTH openings count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the rank-up popup opened ${count} times")
endif()
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "ExperienceProgressPanel|RankUpPopup|Experience popup|Rank-up popup|TankNamePanel|OpenTankPopup")
        message(FATAL_ERROR "log.htm has an ERROR line of the rank-up: ${line}")
    endif()
endforeach()
file(READ "${USER}/GameInfo.xml" save)
foreach(expected "name=\"Rank\" type=\"int\" value=\"2\"" "name=\"Money\" type=\"int\" value=\"600\"" "name=\"Reef\"")
    string(FIND "${save}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the save lacks ${expected}")
    endif()
endforeach()
