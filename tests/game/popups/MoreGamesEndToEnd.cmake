# The more-games pages of the demo data, worked from outside: the extras screen's "More games"
# bubble opens them; a game's tooltip, a game opened on each page, the pages chosen by a dot and
# by an arrow, the site button, and back to the extras screen. The links go to a stand-in
# xdg-open, whose file of addresses must list exactly the three opened, in order.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
set(opened "${WORK}/opened.txt")
file(REMOVE "${opened}")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}" "${opened}")
if(NOT EXISTS "${user}/log.htm")
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}; no log")
endif()
file(READ "${user}/log.htm" log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${log}")
endif()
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
# The game without a link is not shown, so it is never opened; each click opens its link once.
file(READ "${opened}" addresses)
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
