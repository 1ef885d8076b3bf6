# The tank screen's design and backgrounds modes on a copy of the demo data whose new player starts
# with a coral and a star in the inventory, 3000 coins and rank 2: the inventory gives the coral to
# the tank and takes the rock, the close button and Escape bring the tank back; an upgrade is
# bought through its popup, the second background in the store and put in. The log must show each
# step and no ERROR line of the modes; the save holds what the player did.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
file(READ "${DATA}/EmptyPlayerInfo.xml" player)
set(inventory "<itemInfosBuffer>")
foreach(decoration Decor_Coral Decor_Star)
    string(APPEND inventory "<itemInfo name=\"${decoration}\" type=\"beauty\" sizeMultiplier=\"1\" x=\"0\" y=\"0\" "
           "z=\"0\" mirrored=\"false\"/>")
endforeach()
string(APPEND inventory "</itemInfosBuffer>")
string(REPLACE "<itemInfosBuffer/>" "${inventory}" player "${player}")
string(REPLACE "name=\"Money\" type=\"int\" value=\"500\"" "name=\"Money\" type=\"int\" value=\"3000\"" player "${player}")
string(REPLACE "name=\"Rank\" type=\"int\" value=\"0\"" "name=\"Rank\" type=\"int\" value=\"2\"" player "${player}")
string(REPLACE "name=\"Experience\" type=\"int\" value=\"0\"" "name=\"Experience\" type=\"int\" value=\"450\"" player
       "${player}")
if(NOT player MATCHES "Decor_Star" OR NOT player MATCHES "value=\"3000\"" OR NOT player MATCHES "value=\"450\"")
    message(FATAL_ERROR "the new player's file did not take the test's start:\n${player}")
endif()
file(WRITE "${DATA}/EmptyPlayerInfo.xml" "${player}")
run_driver(result 300 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Tank screen: regime Design shows" "Design panel: Decor_Coral goes into the tank"
        "Design panel: Decor_Rock put into the inventory" "Design panel: the wheel (-1) over the strip of 2 slots"
        "Design panel: the wheel (1) over the strip of 2 slots" "Tank screen: regime Backgrounds shows"
        "Tank screen: BackgroundUpgradeBuyPopup opens for WildWest_Dunes" "Tank screen: BackgroundUpgradeBuyPopup closed"
        "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
string(FIND "${log}" "Lua error" lua)
if(NOT lua EQUAL -1)
    message(FATAL_ERROR "log.htm has a Lua error:\n${log}")
endif()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "DesignPanel|Design panel|BackgroundsPanel|BackgroundUpgrade|Panels file|TankWidget")
        message(FATAL_ERROR "log.htm has an ERROR line of the modes: ${line}")
    endif()
endforeach()
file(READ "${user}/GameInfo.xml" save)
# The coral lies in the tank, the rock and the star wait in the inventory.
string(REGEX MATCH "<TankInfos>.*</TankInfos>" tanks "${save}")
string(REGEX MATCH "<itemInfosBuffer>.*</itemInfosBuffer>" buffer "${save}")
if(NOT tanks MATCHES "Decor_Coral" OR tanks MATCHES "Decor_Rock")
    message(FATAL_ERROR "the tank should hold the coral and not the rock:\n${tanks}")
endif()
if(NOT buffer MATCHES "Decor_Rock" OR NOT buffer MATCHES "Decor_Star" OR buffer MATCHES "Decor_Coral")
    message(FATAL_ERROR "the inventory should hold the rock and the star:\n${buffer}")
endif()
# The upgrade (300) and the background (500) are paid once; the tank shows the new background.
if(NOT save MATCHES "<WildWest_Dunes bought=\"true\"")
    message(FATAL_ERROR "the upgrade is not bought in the save")
endif()
if(NOT save MATCHES "background=\"DeepReef\"")
    message(FATAL_ERROR "the tank does not show the bought background")
endif()
if(NOT save MATCHES "name=\"Money\" type=\"int\" value=\"2200\"")
    string(REGEX MATCH "name=\"Money\"[^/]*" money "${save}")
    message(FATAL_ERROR "the save's money should be 3000 - 300 - 500: ${money}")
endif()
