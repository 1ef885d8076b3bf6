# Left after the game's last frame: the save written at the shutdown, with the achievement's progress and the bought decoration's size and mirroring.
file(READ "${USER}/log.htm" log)
expect_log_has("${log}" "Application shutdown!")
file(READ "${USER}/GameInfo.xml" saved)
# Its price is the decorations achievement's progress towards its 200 coins: not complete, so the
# statistics name no stage of it.
string(FIND "${saved}" "pay for tank decor_" position)
if(NOT position EQUAL -1)
    message(FATAL_ERROR "one decoration completed the decorations achievement (\"pay for tank decor_\")")
endif()
if(NOT saved MATCHES "<Achievement id=\"2\" progress=\"([0-9]+)\"" OR CMAKE_MATCH_1 EQUAL 0
   OR NOT CMAKE_MATCH_1 LESS 200)
    message(FATAL_ERROR "the decorations achievement does not hold the price paid: ${CMAKE_MATCH_0}")
endif()
# The wheel turned while the decoration was carried: the bought one is saved bigger than the demo
# tank's own decorations, which keep their size 1; the panel's turn button pressed after it was put
# down: that one is saved mirrored.
file(STRINGS "${RUN_FOLDER}/output.txt" said REGEX "bought decoration [A-Za-z_0-9]+$")
string(REGEX REPLACE ".*bought decoration ([A-Za-z_0-9]+)$" "\\1" bought "${said}")
string(REGEX MATCHALL "<itemInfo name=\"${bought}\" type=\"[a-z]+\" sizeMultiplier=\"[0-9.]+\"[^>]* mirrored=\"[a-z]+\""
       sizes "${saved}")
set(biggest 0)
set(mirrored "")
foreach(size IN LISTS sizes)
    string(REGEX REPLACE ".*sizeMultiplier=\"([0-9]+)\\.([0-9][0-9]).*" "\\1\\2" hundredths "${size}")
    if(hundredths GREATER biggest)
        set(biggest ${hundredths})
        string(REGEX REPLACE ".* mirrored=\"([a-z]+)\"" "\\1" mirrored "${size}")
    endif()
endforeach()
if(NOT bought OR NOT biggest GREATER 105)
    message(FATAL_ERROR "the wheel did not make the carried ${bought} bigger: ${sizes}")
endif()
if(NOT mirrored STREQUAL "true")
    message(FATAL_ERROR "the panel's turn button did not mirror the bought ${bought}: ${sizes}")
endif()
