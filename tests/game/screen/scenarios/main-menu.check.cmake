# After the main menu scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER):
# each member's popup opened and closed, the other games' address given to xdg-open once, the
# options' slider tracks drawn, the exit question asked and the game saved and shut down; no Lua
# error and no ERROR line of the main menu.
file(READ "${USER}/log.htm" log)
foreach(expected "Tank screen: 31 panels from ISpyPanels.xml" "Tank screen: regime MainMenu shows"
        "Demo: popup on screen FishipediaPopup" "FishipediaPopup: closed with"
        "Tank screen: the screensaver options show" "Demo: popup on screen SSOptionsPopup"
        "Screensaver options: closed with Cancel"
        "Tank screen: more games at https://example.org/brinemoor/games"
        "Tank screen: TrophiesPopup opens" "Tank screen: TrophiesPopup closed with" "Options: closed with Ok"
        "Demo: popup on screen SSExitPopup" "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
if(NOT EXISTS "${RUN_FOLDER}/xdg-open.txt")
    message(FATAL_ERROR "xdg-open was never asked to open the other games")
endif()
file(READ "${RUN_FOLDER}/xdg-open.txt" opened)
if(NOT opened STREQUAL "https://example.org/brinemoor/games\n")
    message(FATAL_ERROR "xdg-open was asked for: ${opened}")
endif()
# The options' slider tracks are drawn: neither is a white patch.
find_program(CONVERT convert REQUIRED)
foreach(y 284 334)
    execute_process(COMMAND ${CONVERT} "${RUN_FOLDER}/shots/options.png" -format "%[pixel:p{520,${y}}]" info:
        OUTPUT_VARIABLE pixel RESULT_VARIABLE failed)
    if(failed OR pixel MATCHES "^(white|srgb\\(255,255,255\\)|srgba\\(255,255,255,1\\))$")
        message(FATAL_ERROR "the slider track at (520, ${y}) of options.png is white (${pixel})")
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
