# After the overlays scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER, the
# game's user folder): the log shows the achievement reached, its board shown, pressed, sent away
# and gone, the trophies closed, both tooltips and the shutdown, and no tooltip or Lua error; the
# wheel moved the achievements' thumb: their scroll bar (the thumb on its track, right of the list,
# where nothing of the tank shows through) differs from the one before.
file(READ "${USER}/log.htm" log)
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
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
set(shots "${RUN_FOLDER}/shots")
foreach(shot trophies trophies-scrolled)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop 30x580+853+118 +repage "${shots}/bar-${shot}.png")
endforeach()
execute_process(COMMAND ${COMPARE} -metric AE "${shots}/bar-trophies.png" "${shots}/bar-trophies-scrolled.png" null:
    ERROR_VARIABLE changed RESULT_VARIABLE ignored)
string(REGEX MATCH "^[0-9]+" changed "${changed}")
if(changed STREQUAL "" OR changed LESS 100)
    message(FATAL_ERROR "the wheel did not move the achievements' thumb (${changed} pixels changed)")
endif()
message(STATUS "the board came and went, the thumb moved by ${changed} pixels, both tooltips showed")
