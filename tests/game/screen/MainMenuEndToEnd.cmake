# The main menu of the tank screen on a copy of the demo data: its members show on their plate, the
# exit button asks whether to leave, and a yes saves the game and ends the program. The log must show
# each step and no ERROR line of the button panels.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 180 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Tank screen: 30 panels from ISpyPanels.xml" "Tank screen: regime MainMenu shows"
        "Demo: popup on screen SSExitPopup" "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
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
