# After the distribution's logo scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER
# and USER, the game's user folder): the log shows the tank screen, the logo's press and the
# shutdown, no script error and no message box; the logo's plaque stands where the settings put
# it: the window's pixels (y down) of its middle are the plaque's purple, not the water's blue.
find_program(CONVERT convert REQUIRED)
file(READ "${USER}/log.htm" log)
foreach(expected "Demo: the tank screen shows" "Demo: the distribution's logo was pressed" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
foreach(bad "LUA: Error in call" "Message box")
    string(FIND "${log}" "${bad}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${bad}\":\n${log}")
    endif()
endforeach()
execute_process(COMMAND ${CONVERT} "${RUN_FOLDER}/shots/tank.png" -crop 20x10+40+318 +repage -scale 1x1!
                        -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:
    OUTPUT_VARIABLE colour)
string(REPLACE " " ";" rgb "${colour}")
list(GET rgb 0 red)
list(GET rgb 2 blue)
if(red LESS 70 OR blue LESS 110)
    message(FATAL_ERROR "no logo at (24, 420): the plaque's middle is (${colour})")
endif()
message(STATUS "the logo's plaque at (24, 420): ${colour}")
