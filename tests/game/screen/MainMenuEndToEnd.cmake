# The main menu of the tank screen on a copy of the demo data: its members show on their plate; the
# encyclopedia, screensaver and trophies bubbles open theirs and the way back works; the more-games
# bubble hands the links file's address to the browser (a stand-in here); the exit button asks
# whether to leave, and a yes saves the game and ends the program. The log must show each step and
# no ERROR line of the button panels.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 180 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Tank screen: 31 panels from ISpyPanels.xml" "Tank screen: regime MainMenu shows"
        "Demo: popup on screen FishipediaPopup" "FishipediaPopup: closed with"
        "Tank screen: the screensaver options show" "Demo: popup on screen SSOptionsPopup"
        "Screensaver options: closed with Cancel"
        "Tank screen: more games at https://example.org/brinemoor/games"
        "Tank screen: TrophiesPopup opens" "Tank screen: TrophiesPopup closed with" "Options: closed with Ok"
        "Demo: popup on screen SSExitPopup" "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
# The browser was asked once, for the other games' page.
file(READ "${shots}/xdg-open.txt" opened)
if(NOT opened STREQUAL "https://example.org/brinemoor/games\n")
    message(FATAL_ERROR "xdg-open was asked for: ${opened}")
endif()
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "ButtonPanel|Panels file|SSExitPopup|Bubble")
        message(FATAL_ERROR "log.htm has an ERROR line of the main menu: ${line}")
    endif()
endforeach()
