# The toolkit menu on a copy of the demo data: each of its popups opened and closed leaves the
# menu clean, and its QUIT button still ends the game. The log must show each step and no Lua error.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Demo: MusicPopup closed with Ok" "Options: closed with Ok" "Demo: game mode Timed"
        "Demo: help closed" "Fish view: AdultFishButton" "Fish view: the clicked fish plays its trick" "Fish view: closed" "PriceErrorPopup: closed with Ok"
        "Demo: LoseLifePopup closed with" "Demo: quit pressed" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
