# After the extras scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER, USER, the
# game's user folder, and SCENARIO_DATA): the log shows each step in order, the failed installation
# of the screensaver as an ERROR line and no other ERROR line of the extra screens. The tank chosen
# in the screensaver options is saved with its player; with the screensaver program built, its
# "/s" (started as the desktop would, from outside: its subject is the program the system starts)
# then shows that player's stored tank.
file(READ "${USER}/log.htm" log)
set(rest "${log}")
# The wheel in the credits is turned while page 1 stands: the player's speed stays.
foreach(expected "Extras: the extras screen shows" "Extras: the credits show" "Credits: page 1 of 3 starts"
        "Credits: the wheel (-1), game speed 1.0" "Credits: the wheel (1), game speed 1.0"
        "Credits: page 2 of 3 starts" "Extras: the credits closed" "Extras: the concept art shows"
        "ConceptArt: page 2 of 3" "ConceptArt: page 1 of 3" "ConceptArt: page 2 of 3" "ConceptArt: page 1 of 3"
        "ConceptArt: sketch 0 opens" "ConceptArt: sketch 1 shows" "ConceptArt: sketch 0 shows"
        "Extras: the concept art closed" "Extras: the bonus levels show"
        "Bonuses: page 2 of 3" "Bonuses: page 1 of 3" "Bonuses: page 2 of 3" "Bonuses: page 1 of 3"
        "Bonuses: level 1 (bonus_st001) chosen"
        "Bonuses: the bonus game for bonus_st001 is not part of this program" "Extras: the bonus levels closed"
        "Extras: no cup won yet" "Extras: the closing movie plays"
        "Extras: the closing movie closed" "Extras: the screensaver options show" "Screensaver: preview of tank 0"
        "Screensaver: the zoom-in has ended" "Screensaver: the preview closed"
        "Screensaver options: the wheel (-1), the tanks from 0 of 1 (2 shown)"
        "Screensaver: preview of tank 0" "Screensaver: the wheel closes the view" "Screensaver: the preview closed"
        "Screensaver: preview of tank 0" "Screensaver: the preview closed"
        "Screensaver options: OptionsEnableScreensaver is now true"
        "Install screensaver failed!" "Screensaver options: closed with Ok, screensaver false"
        "Extras: back to the tank"
        "Demo: the tank screen shows" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
# The failed installation is an ERROR line, never a success.
if(NOT log MATCHES "color='Red'>[^<]*Install screensaver failed!")
    message(FATAL_ERROR "log.htm shows the failed installation not as an ERROR:\n${log}")
endif()
# No other ERROR line may come from the extra screens or their scripts.
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "Extras|Credits|ConceptArt|Bonuses|Cup|LUA")
        message(FATAL_ERROR "log.htm has an ERROR line of the extra screens: ${line}")
    endif()
endforeach()

file(READ "${USER}/GameInfo.xml" saved)
if(NOT saved MATCHES "<Screensaver player=\"([^\"]+)\" id=\"([0-9]+)\"")
    message(FATAL_ERROR "the saved game holds no chosen screensaver tank:\n${saved}")
endif()
set(chosen "Screensaver: the chosen tank ${CMAKE_MATCH_2} of ${CMAKE_MATCH_1}")
if(DEFINED SCREENSAVER)
    file(COPY_FILE "${USER}/log.htm" "${RUN_FOLDER}/game-log.htm")
    set(DATA "${SCENARIO_DATA}")
    set(SCREENSAVER_HOMES "${RUN_FOLDER}/user" "${RUN_FOLDER}/config")
    find_program(XDOTOOL xdotool REQUIRED)
    include(${CMAKE_CURRENT_LIST_DIR}/../ScreensaverRun.cmake)
    run_screensaver(result output "${RUN_FOLDER}/screenshots-screensaver")
    file(READ "${USER}/log.htm" log)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the screensaver or its driver ended with ${result}:\n${output}\n${log}")
    endif()
    foreach(expected "${chosen}" "Screensaver: ended by the user")
        string(FIND "${log}" "${expected}" position)
        if(position EQUAL -1)
            message(FATAL_ERROR "the screensaver's log.htm lacks \"${expected}\":\n${log}")
        endif()
    endforeach()
    message(STATUS "${chosen}")
endif()
