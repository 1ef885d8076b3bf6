# After the more-games scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER,
# the game's user folder): the log shows each step in order and no ERROR line of the more-games
# screen; the stand-in xdg-open was asked for exactly the three addresses opened, in order (the
# game without a link is not shown, so it is never opened; each click opens its link once).
file(READ "${USER}/log.htm" log)
set(rest "${log}")
foreach(expected "More games: 2 pages" "Extras: the extras screen shows" "Extras: the more games show"
        "Tooltip shows: VORSK_GameTooltip0" "More games: Brackenfin Bay chosen" "More games: page 2 of 2"
        "More games: Tidewick Tower chosen" "More games: page 1 of 2" "More games: the site link moregames opens"
        "Extras: the more games closed" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
if(NOT EXISTS "${RUN_FOLDER}/opened.txt")
    message(FATAL_ERROR "the stand-in xdg-open was never asked for an address")
endif()
file(READ "${RUN_FOLDER}/opened.txt" addresses)
set(want "https://example.org/brinemoor/games/brackenfin\nhttps://example.org/brinemoor/games/tidewick\nhttps://example.org/brinemoor/games\n")
if(NOT addresses STREQUAL want)
    message(FATAL_ERROR "the stand-in xdg-open was asked for:\n${addresses}\nnot:\n${want}")
endif()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "More games|Extras|LUA|Tooltip")
        message(FATAL_ERROR "log.htm has an ERROR line of the more-games screen: ${line}")
    endif()
endforeach()
message(STATUS "the more games opened the three links in order")
