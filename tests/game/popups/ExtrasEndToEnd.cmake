# The extras of the demo data, worked from outside: the toolkit menu opens the extras screen, its
# bubbles open the credits (paged by themselves, the wheel leaving the game's speed alone, closed
# by a click) and the concept art (paged by
# its next button and back, a sketch opened in the viewer and turned there and back, closed by its close button), the bonus levels (a page turned there and back,
# the first level chosen up to where its game would start), the cup (none won yet) and the closing
# movie (ended by a key), the screensaver options (the preview shown and ended by a fast mouse
# move, then once more and ended by the wheel, and once more ended by a click; switching the
# screensaver on is reported as failed on this system and the option stays off), and its back
# button returns to the tank. The screensaver program then shows the tank chosen in its options.
# In: PROGRAM, DATA, WORK, DRIVER; SCREENSAVER (the screensaver program) when it is built.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 300 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT EXISTS "${user}/log.htm")
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}; no log")
endif()
file(READ "${user}/log.htm" log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${log}")
endif()
set(rest "${log}")
# The wheel in the credits, turned while page 1 stands: on a slow machine page 2 may start meanwhile.
expect_log_has("${log}" "Credits: the wheel (-1), game speed 1.0" "Credits: the wheel (1), game speed 1.0")
foreach(expected "Extras: the extras screen shows" "Extras: the credits show" "Credits: page 1 of 3 starts"
        "Credits: page 2 of 3 starts"
        "Extras: the credits closed" "Extras: the concept art shows"
        "ConceptArt: page 2 of 3" "ConceptArt: page 1 of 3" "ConceptArt: sketch 0 opens"
        "ConceptArt: sketch 1 shows" "ConceptArt: sketch 0 shows" "Extras: the concept art closed" "Extras: the bonus levels show"
        "Bonuses: page 2 of 3" "Bonuses: page 1 of 3" "Bonuses: level 1 (bonus_st001) chosen"
        "Bonuses: the bonus game for bonus_st001 is not part of this program" "Extras: the bonus levels closed"
        "Extras: no cup won yet" "Extras: the closing movie plays"
        "Extras: the closing movie closed" "Extras: the screensaver options show" "Screensaver: preview of tank 0"
        "Screensaver: the preview closed"
        "Screensaver options: the wheel (-1), the tanks from 0 of 1 (2 shown)" "Screensaver: the wheel closes the view"
        "Screensaver: the preview closed" "Screensaver: preview of tank 0" "Screensaver: the preview closed"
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

# The tank chosen in the screensaver options is saved with its player; the screensaver program's
# "/s" then shows that player's stored tank.
if(DEFINED SCREENSAVER)
    file(READ "${user}/GameInfo.xml" saved)
    if(NOT saved MATCHES "<Screensaver player=\"([^\"]+)\" id=\"([0-9]+)\"")
        message(FATAL_ERROR "the saved game holds no chosen screensaver tank:\n${saved}")
    endif()
    set(chosen "Screensaver: the chosen tank ${CMAKE_MATCH_2} of ${CMAKE_MATCH_1}")
    include(${CMAKE_CURRENT_LIST_DIR}/ScreensaverRun.cmake)
    run_screensaver(result output "${WORK}/screenshots-screensaver")
    file(READ "${user}/log.htm" log)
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
