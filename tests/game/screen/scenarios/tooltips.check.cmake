# After the tooltips scenario (included by app/ScenarioEndToEnd.cmake with USER): each button of the
# button column asked for its tooltip, no tooltip id is missing from the tooltip settings, no Lua
# error.
file(READ "${USER}/log.htm" log)
foreach(id TankBackgrounds TankBox TankStore TankAchieve TankMenu)
    string(FIND "${log}" "Tank screen: tooltip ${id}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks the tooltip ${id}:\n${log}")
    endif()
endforeach()
string(FIND "${log}" "Tooltip error!" missing)
if(NOT missing EQUAL -1)
    message(FATAL_ERROR "a tooltip id is missing from the tooltip settings:\n${log}")
endif()
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
