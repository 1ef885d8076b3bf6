# A rank-up on a copy of the demo data with the developer keys on: experience stars fill the bar,
# the rank-up popup opens with its award and pays its money once, the experience popup opens from
# the bar, both close; the tank is renamed through its name panel's question. The save holds the
# rank, the money and the name.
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
file(READ "${user}/GameInfo.xml" save)
# Rank 2 pays 100 coins once, on top of the new player's 500.
foreach(expected "name=\"Rank\" type=\"int\" value=\"2\"" "name=\"Money\" type=\"int\" value=\"600\"" "name=\"Reef\"")
    string(FIND "${save}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the save lacks ${expected}")
    endif()
endforeach()
