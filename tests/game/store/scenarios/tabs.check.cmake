# After the store tabs scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER):
# a fish, a decoration, a plant, a background and an aquarium bought, each charged once and each in
# the saved game; a locked fish says the rank it needs; an owned background and an owned aquarium
# are gone back to through their questions; no script error and no message box on the way. Each
# tab's picture of the store is held against its reference (the store's plate cut out and shrunk,
# so that the swimming fish weigh little): a card drawn outside its place, a missing label or price
# changes it.
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
set(user "${USER}")
set(shots "${RUN_FOLDER}/shots")
get_filename_component(REFERENCES "${CMAKE_CURRENT_LIST_DIR}/../../../fixtures/game/store/tabs" ABSOLUTE)
file(READ "${user}/log.htm" log)

# The steps in their order.
set(rest "${log}")
foreach(expected "Demo: the tank screen shows" "Store: Fish 7 needs rank 7" "Store: fish 0 bought for 100 coins"
        "Demo: a new fish appeared in the tank" "Store: Beauty " " placed for " "Store: Plant "
        " placed for " "Store: background DeepReef bought for 500 coins"
        "Store: background DeepReef goes into the tank" "Demo: the new background is in place"
        "Store: tank 2 bought for 1500 coins" "Store: the owned background "
        "Store: over to tank 1" "Game saved to" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()

# Each purchase once, and what each cost.
set(charged 0)
foreach(pattern "Store: fish [0-9]+ bought for ([0-9]+) coins" "Tank: the decoration Decor_[A-Za-z]+ placed for ([0-9]+) coins"
        "Store: background [A-Za-z]+ bought for ([0-9]+) coins" "Store: tank [0-9]+ bought for ([0-9]+) coins")
    string(REGEX MATCHALL "${pattern}" lines "${log}")
    list(LENGTH lines count)
    set(wanted 1)
    if(pattern MATCHES "decoration")
        set(wanted 2)
    endif()
    if(NOT count EQUAL wanted)
        message(FATAL_ERROR "log.htm shows ${count} lines \"${pattern}\", not ${wanted}:\n${log}")
    endif()
    foreach(line IN LISTS lines)
        string(REGEX MATCH "${pattern}" ignored "${line}")
        math(EXPR charged "${charged} + ${CMAKE_MATCH_1}")
    endforeach()
endforeach()
# No script error, no message box, no ERROR line of the store.
foreach(bad "LUA: Error in call" "Lua error" "Message box")
    string(FIND "${log}" "${bad}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${bad}\":\n${log}")
    endif()
endforeach()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "Store|store|Bookmark|BuyPopup|Price")
        message(FATAL_ERROR "log.htm has an ERROR line of the store: ${line}")
    endif()
endforeach()

# The saved game: the coins less what was charged, and every purchase in it.
file(READ "${user}/GameInfo.xml" saved)
string(REGEX MATCH "name=\"Money\" type=\"int\" value=\"(-?[0-9]+)\"" money "${saved}")
math(EXPR expected "5000 - ${charged}")
if(NOT CMAKE_MATCH_1 EQUAL expected)
    message(FATAL_ERROR "the saved game holds ${CMAKE_MATCH_1} coins, not 5000 - ${charged} = ${expected}:\n${saved}")
endif()
string(REGEX MATCH "<TankInfo id=\"1\"[^>]*>.*</TankInfo>" first "${saved}")
string(REGEX MATCH "<TankInfo id=\"1\"[^>]*>" firstHead "${saved}")
string(REGEX MATCHALL "<itemInfo name=\"Decor_Rock\"" rocks "${first}")
string(REGEX MATCHALL "<itemInfo name=\"Decor_Weed\"" weeds "${first}")
string(REGEX MATCHALL "type=\"fish\"" fish "${first}")
list(LENGTH rocks rockCount)
list(LENGTH weeds weedCount)
list(LENGTH fish fishCount)
if(NOT rockCount EQUAL 2 OR NOT weedCount EQUAL 2 OR NOT fishCount EQUAL 3)
    message(FATAL_ERROR "the first tank holds ${rockCount} rocks, ${weedCount} weeds and ${fishCount} fish, "
                        "not 2, 2 and 3 (one of each bought):\n${first}")
endif()
if(NOT firstHead MATCHES "background=\"DeepReef\"")
    message(FATAL_ERROR "the first tank's background is not the bought DeepReef: ${firstHead}")
endif()
if(NOT saved MATCHES "<DeepReef>[^<]*(<[^>]*>[^<]*)*<Default bought=\"true\"")
    message(FATAL_ERROR "the saved game does not hold the DeepReef background as bought:\n${saved}")
endif()
string(REGEX MATCH "Store: the owned background ([A-Za-z]+) goes into the tank" ignored "${log}")
if(NOT saved MATCHES "<TankInfo id=\"2\" background=\"${CMAKE_MATCH_1}\"[^>]*bought=\"true\"")
    message(FATAL_ERROR "the saved game does not hold the second aquarium as bought, with the owned background "
                        "put in:\n${saved}")
endif()
string(REGEX MATCH "name=\"BetalogPurchased\" type=\"string\" value=\"([^\"]*)\"" betalog "${saved}")
set(purchases "${CMAKE_MATCH_1}")
if(NOT purchases MATCHES "^Fish\\[[A-Za-z_]+\\], Beauty\\[Decor_Rock\\], Beauty\\[Decor_Weed\\], Back\\[DeepReef\\], Aquarium1$")
    message(FATAL_ERROR "the purchase log is \"${purchases}\"")
endif()
message(STATUS "charged ${charged} coins in five purchases: ${purchases}")

# The tabs against their references: the store's plate (x 32..992, y 140..620 of the window) cut
# out and shrunk to 320 x 160.
set(report "")
set(missing "")
foreach(name tab-fish tab-decorations tab-plants tab-backgrounds tab-aquariums locked)
    if(NOT EXISTS "${shots}/${name}.png")
        message(FATAL_ERROR "no screenshot ${name}.png")
    endif()
    set(small "${shots}/small-${name}.png")
    execute_process(COMMAND ${CONVERT} "${shots}/${name}.png" -crop 960x480+32+140 +repage -resize 320x160!
                            -blur 0x0.7 "${small}")
    if(NOT EXISTS "${REFERENCES}/${name}.png")
        list(APPEND missing ${name})
        continue()
    endif()
    set(compared "${small}")
    set(reference "${REFERENCES}/${name}.png")
    if(name STREQUAL "tab-fish")
        # The fish on the cards swim, each in its own pose at the moment of the shot (0.023 to 0.047
        # seen whole): their pictures are blacked out in both, and the rest (the tabs, the arrows,
        # the prices and the rank each locked fish needs) compared closely (0.010 seen; a missing
        # price makes 0.017).
        set(cards "")
        foreach(x 28 81 135 188 241)
            foreach(y 55 105)
                math(EXPR right "${x} + 44")
                math(EXPR bottom "${y} + 33")
                string(APPEND cards " rectangle ${x},${y} ${right},${bottom}")
            endforeach()
        endforeach()
        set(compared "${shots}/masked-${name}.png")
        set(reference "${shots}/masked-reference-${name}.png")
        execute_process(COMMAND ${CONVERT} "${small}" -fill black -draw "${cards}" "${compared}")
        execute_process(COMMAND ${CONVERT} "${REFERENCES}/${name}.png" -fill black -draw "${cards}" "${reference}")
    endif()
    execute_process(COMMAND ${COMPARE} -metric RMSE "${compared}" "${reference}" null:
        ERROR_VARIABLE metric RESULT_VARIABLE ignored)
    string(REGEX MATCH "\\(([0-9.e-]+)\\)" matched "${metric}")
    set(distance ${CMAKE_MATCH_1})
    string(APPEND report "  ${name}: ${distance}\n")
    # The locked card is taken while its lock shakes, wherever the shake has got to (0.047 and 0.049
    # seen on busy machines); the still tabs keep the tight limit.
    set(limit 0.045)
    if(name STREQUAL "locked")
        set(limit 0.06)
    elseif(name STREQUAL "tab-fish")
        set(limit 0.015)
    endif()
    if(distance STREQUAL "" OR distance GREATER limit)
        message(FATAL_ERROR "${name}.png is ${distance} off its reference (at most ${limit}):\n${report}")
    endif()
endforeach()
message(STATUS "the store's tabs against their references (RMSE, at most 0.045; the fish tab, its fish blacked "
               "out, 0.015; the locked card 0.06):\n${report}")
if(missing)
    message(FATAL_ERROR "no reference for ${missing}: the cut-out pictures are in ${shots}/small-*.png")
endif()
# The names shown while the mouse rested on a fish card and on a tab; the backgrounds mode closed.
foreach(line "Tooltip: SpeciesFish_0" "Tank screen: tooltip StoreBookmarkBeauty" "Demo: the backgrounds panel closed")
    string(FIND "${log}" "${line}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${line}\"")
    endif()
endforeach()
