# The screens' overlays on a copy of the demo data with the developer keys on and the coin
# achievement five coins short of its first stage: the achievement board appears over the tank,
# takes a click and goes; the trophies show both pages; the encyclopedia's fish and the hidden-object screen's shells show their
# tooltips. The log must show each step and no tooltip or Lua error.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
file(READ "${DATA}/EmptyPlayerInfo.xml" player)
string(REPLACE "<Achievement id=\"1\" progress=\"0\"" "<Achievement id=\"1\" progress=\"95\"" player "${player}")
file(WRITE "${DATA}/EmptyPlayerInfo.xml" "${player}")
run_driver(result 300 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Achievement reached: Achievement1Accept1" "Achievement board shows" "Achievement board pressed"
        "Achievement board sent away" "Achievement board gone" "Tank screen: TrophiesPopup closed with"
        "Tooltip shows: SpeciesFish_"
        "Tooltip shows: ISpyShellsTooltip" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
foreach(unexpected "Tooltip error!" "Lua error" "Resource not found. id = Achievement")
    string(FIND "${log}" "${unexpected}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${unexpected}\":\n${log}")
    endif()
endforeach()
# The wheel moved the achievements' thumb: their scroll bar (the thumb on its track, right of the
# list, where nothing of the tank shows through) differs from the one before.
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
foreach(shot trophies trophies-scrolled)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop 30x580+853+118 +repage "${shots}/bar-${shot}.png")
endforeach()
execute_process(COMMAND ${COMPARE} -metric AE "${shots}/bar-trophies.png" "${shots}/bar-trophies-scrolled.png" null:
    ERROR_VARIABLE changed RESULT_VARIABLE ignored)
string(REGEX MATCH "^[0-9]+" changed "${changed}")
if(changed STREQUAL "" OR changed LESS 100)
    message(FATAL_ERROR "the wheel did not move the achievements' thumb (${changed} pixels changed)")
endif()
