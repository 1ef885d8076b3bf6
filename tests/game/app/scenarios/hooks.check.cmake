# After the hooks scenario (included by app/ScenarioEndToEnd.cmake with USER and RUN_FOLDER): the
# scripts' own lines of both flows are in the log in their order (the bought decoration greeted by a
# fish that then swims on, the new player Marlin playing after the change-player popup), and no
# script failed: no "LUA: Error" line, no "Lua error" box, no ERROR or FATAL line.
file(READ "${USER}/log.htm" text)
set(previous -1)
foreach(expected "Store: closed" "Demo: a fish swims to greet the new decoration" " has had its visitor"
        "Tank screen: ChangePlayerPopup opens" "Demo: new player Marlin is playing" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS 0 OR position LESS previous)
        message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
    endif()
    set(previous ${position})
endforeach()
foreach(failure "LUA: Error" "LUA Error" "Lua error")
    string(FIND "${text}" "${failure}" position)
    if(position GREATER_EQUAL 0)
        message(FATAL_ERROR "a script failed (\"${failure}\"):\n${text}")
    endif()
endforeach()
string(REGEX MATCHALL "(color='Red'|background-color:Red')>[^<]*" errors "${text}")
if(errors)
    message(FATAL_ERROR "the log has ERROR or FATAL lines: ${errors}")
endif()
# The greeted decoration is the one bought: its id in both of the scripts' lines.
string(REGEX MATCH "Demo: a fish swims to greet the new decoration ([0-9]+)" greeted "${text}")
set(id "${CMAKE_MATCH_1}")
string(FIND "${text}" "Demo: the new decoration ${id} has had its visitor" visited)
if(visited EQUAL -1)
    message(FATAL_ERROR "the greeted decoration ${id} never had its visitor:\n${text}")
endif()
message(STATUS "a bought decoration (${id}) was greeted and a new player took the tank, without a script error")
