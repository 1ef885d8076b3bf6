# The other-games popup, the free-item popup, the landing net's first hint and the hidden-object
# help page on a copy of the demo data with the developer keys on: the free-coin offer's button
# opens the popup with its first banner, its arrows slide the banners in from either side, Escape
# closes it; opened again, Try opens the banner's link and the popup closes by itself, the offer
# noted in the save; the landing net shows its first-use hint; the store's first decoration (made
# free on the copy) opens its popup, which closes back to the store; F1 in a hidden-object level
# opens the help page and a click closes it. The log must show each step and no ERROR line; the
# screenshots are kept in the work folder.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
# The demo has no free decoration: the copy offers its first one free for a tried game.
file(READ "${DATA}/ISpyDecorations.xml" decorations)
string(REPLACE "<Decor_Rock t=" "<Decor_Rock free_banner=\"thornvale-2\" t=" decorations "${decorations}")
file(WRITE "${DATA}/ISpyDecorations.xml" "${decorations}")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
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
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
if(errors)
    message(FATAL_ERROR "log.htm has ERROR lines: ${errors}")
endif()
foreach(shot othergames othergames-right othergames-last othergames-tried landingnet freeitem ispyhelp)
    if(NOT EXISTS "${shots}/${shot}.png")
        message(FATAL_ERROR "no screenshot ${shot}.png")
    endif()
endforeach()
# Try opened the banner's game once, through the desktop's opener, at the link of its id.
file(READ "${shots}/opened.txt" opened)
if(NOT opened STREQUAL "https://example.org/brinemoor/games/thornvale\n")
    message(FATAL_ERROR "the opener should have had the Thornvale link once, not:\n${opened}")
endif()
# Tried, the offer is kept for the banner's game: its player value is the time the offer ends.
file(READ "${user}/GameInfo.xml" save)
if(NOT save MATCHES "name=\"thornvale-2\" type=\"float\" value=\"[1-9]")
    string(REGEX MATCH "name=\"thornvale-2\"[^/]*" saved "${save}")
    message(FATAL_ERROR "the tried banner's offer is not in the save: ${saved}")
endif()
