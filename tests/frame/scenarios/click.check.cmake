# After the click scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER): the
# layer was pushed, the button's press reached its handler, and the program shut down, in that order.
file(READ "${USER}/log.htm" text)
set(previous -1)
foreach(expected "menu layer pushed: true" "quit button pressed" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS_EQUAL previous)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" after the lines before it:\n${text}")
    endif()
    set(previous ${position})
endforeach()
