# After the other-games scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER,
# the game's user folder): the log shows each step, the banners in the order the arrows slid them
# and no ERROR line; the screenshots were taken; Try opened the banner's game once, through the
# desktop's opener, at the link of its id; the tried offer is in the save.
file(READ "${USER}/log.htm" log)
foreach(expected "Tank screen: OtherGamesPopup opens" "Other games: banner thornvale-2 shows (3 in all)"
        "Other games: banner skerrowin slides in from the right" "Other games: banner skerrowin shows"
        "Other games: banner lanternmoss-banner slides in from the left" "Tank screen: OtherGamesPopup closed with Cancel"
        "Other games: the link thornvale-2 is tried" "Tank screen: OtherGamesPopup closed with Cancle"
        "Tank screen: FreeItemPopup opens" "Tank screen: FreeItemPopup closed with Cancel"
        "ISpy: the help page opens" "ISpy: the help page is closed" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
# The arrows' steps in order: right to the first banner again, right to the second, left back to
# the first, left to the last; then the second opening shows the first banner again.
set(rest "${log}")
foreach(expected "Other games: banner thornvale-2 shows (3 in all)" "Other games: banner thornvale-2 slides in from the right"
        "Other games: banner thornvale-2 shows" "Other games: banner skerrowin slides in from the right"
        "Other games: banner skerrowin shows" "Other games: banner thornvale-2 slides in from the left"
        "Other games: banner thornvale-2 shows" "Other games: banner lanternmoss-banner slides in from the left"
        "Other games: banner lanternmoss-banner shows" "Tank screen: OtherGamesPopup closed with Cancel"
        "Other games: banner thornvale-2 shows (3 in all)" "Other games: the link thornvale-2 is tried"
        "Tank screen: OtherGamesPopup closed with Cancle")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
if(errors)
    message(FATAL_ERROR "log.htm has ERROR lines: ${errors}")
endif()
foreach(shot othergames othergames-right othergames-last othergames-tried landingnet freeitem ispyhelp)
    if(NOT EXISTS "${RUN_FOLDER}/shots/${shot}.png")
        message(FATAL_ERROR "no screenshot ${shot}.png")
    endif()
endforeach()
if(NOT EXISTS "${RUN_FOLDER}/opened.txt")
    message(FATAL_ERROR "the opener was never asked for a link")
endif()
file(READ "${RUN_FOLDER}/opened.txt" opened)
if(NOT opened STREQUAL "https://example.org/brinemoor/games/thornvale\n")
    message(FATAL_ERROR "the opener should have had the Thornvale link once, not:\n${opened}")
endif()
# Tried, the offer is kept for the banner's game: its player value is the time the offer ends.
file(READ "${USER}/GameInfo.xml" save)
if(NOT save MATCHES "name=\"thornvale-2\" type=\"float\" value=\"[1-9]")
    string(REGEX MATCH "name=\"thornvale-2\"[^/]*" saved "${save}")
    message(FATAL_ERROR "the tried banner's offer is not in the save: ${saved}")
endif()
message(STATUS "the other games, the free item and the hidden-object help behaved")
