# After the store buying scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and
# USER): the fish bought, its double click opening its popup once and the refusal for want of
# coins, the developer's rock handed over when the store next closed (over an open buy popup, which
# went at once) and put into the tank, the game saved and shut down; the saved game holds the coins
# less the two prices paid, the bought rock and the bought fish, male.
set(user "${USER}")
set(shots "${RUN_FOLDER}/shots")
file(READ "${user}/log.htm" log)
set(rest "${log}")
foreach(expected "Demo: the tank screen shows" "Store: fish 0 bought for 100 coins"
        "Demo: a new fish appeared in the tank" "Store: a double click presses once more"
        "Store: not enough money for Fish 0" "Store: the developer buys the first decoration"
        "Store: the buy popup opens for Beauty Decor_Rock" "Store: Beauty Decor_Rock taken to the tank"
        "Store: the buy popup of Fish 0 closes at once"
        "Tank: the decoration Decor_Rock placed for 40 coins" "Game saved to" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
# The fish bought last turns to the player and smiles at its new home.
string(FIND "${log}" "Demo: the newest fish smiles at its new home" position)
if(position EQUAL -1)
    message(FATAL_ERROR "log.htm lacks \"Demo: the newest fish smiles at its new home\":\n${log}")
endif()
string(REGEX MATCHALL "Store: fish [0-9]+ bought" bought "${log}")
list(LENGTH bought count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "log.htm shows ${count} fish bought, not one:\n${log}")
endif()
# The double click opened the fish's popup once: one opening on each visit (the third closed with
# the store).
string(REGEX MATCHALL "Store: the buy popup opens for Fish 0" openings "${log}")
list(LENGTH openings count)
if(NOT count EQUAL 3)
    message(FATAL_ERROR "log.htm shows the fish's popup opened ${count} times, not three times:\n${log}")
endif()
string(REGEX MATCHALL "Tank: the decoration Decor_Rock placed for" placed "${log}")
list(LENGTH placed count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "log.htm shows ${count} rocks placed, not one:\n${log}")
endif()
# ERROR lines are red; none may come from the store.
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "Store|store|Bookmark|BuyPopup")
        message(FATAL_ERROR "log.htm has an ERROR line of the store: ${line}")
    endif()
endforeach()
file(READ "${user}/GameInfo.xml" saved)
string(REGEX MATCH "name=\"Money\" type=\"int\" value=\"(-?[0-9]+)\"" money "${saved}")
if(NOT CMAKE_MATCH_1 EQUAL 10)
    message(FATAL_ERROR "the saved game holds ${CMAKE_MATCH_1} coins, not 150 - 100 - 40 = 10:\n${saved}")
endif()
message(STATUS "coins saved: ${CMAKE_MATCH_1}")
# The rock bought stands in the saved tank beside the demo's (which lies at x 180).
string(REGEX MATCH "<TankInfos>.*</TankInfos>" tanks "${saved}")
string(REGEX MATCHALL "<itemInfo name=\"Decor_Rock\"[^>]*" rocks "${tanks}")
list(LENGTH rocks count)
string(REGEX MATCHALL "<itemInfo name=\"Decor_Rock\"[^>]* x=\"180.000000\"" demo_rocks "${tanks}")
list(LENGTH demo_rocks demo_count)
if(NOT count EQUAL 2 OR NOT demo_count EQUAL 1)
    message(FATAL_ERROR "the saved tank should hold the demo's rock and the bought one:\n${rocks}")
endif()
# The fish bought was made male in its popup: the demo's two fish (Sunny and Dot) and a third,
# male one. The tank saves its fish in the order it draws them, which follows where they swim.
string(REGEX MATCHALL "type=\"fish\"[^/]*" fish "${saved}")
list(LENGTH fish count)
set(newest "")
foreach(one IN LISTS fish)
    if(NOT one MATCHES "fishName=\"(Sunny|Dot)\"")
        list(APPEND newest "${one}")
    endif()
endforeach()
list(LENGTH newest bought)
if(NOT count EQUAL 3 OR NOT bought EQUAL 1 OR NOT newest MATCHES "sex=\"male\"")
    message(FATAL_ERROR "the saved tank should hold the demo's two fish and the bought one, male:\n${fish}")
endif()

# The store's plate and the refusal drawn over the tank; the bought fish in the water.
find_program(CONVERT convert REQUIRED)
foreach(shot tank store popup bought refused)
    if(NOT EXISTS "${shots}/${shot}.png")
        message(FATAL_ERROR "no screenshot ${shot}.png")
    endif()
endforeach()
execute_process(COMMAND ${CONVERT} "${shots}/tank.png" "${shots}/bought.png" -compose difference -composite
                        -colorspace gray -format "%[fx:mean]" info:
    OUTPUT_VARIABLE change RESULT_VARIABLE failed)
message(STATUS "the tank before and after the purchase differs by ${change} (mean)")
# The fish was made male in its popup before it was bought.
string(FIND "${log}" "Store: the fish to buy is Male" male)
if(male EQUAL -1)
    message(FATAL_ERROR "log.htm lacks \"Store: the fish to buy is Male\"")
endif()
