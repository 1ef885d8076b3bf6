# The modes scenario's new player starts with a coral and a star in the inventory, 3000 coins, rank 2
# and 450 points of experience.
file(READ "${SCENARIO_DATA}/EmptyPlayerInfo.xml" player)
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
file(WRITE "${SCENARIO_DATA}/EmptyPlayerInfo.xml" "${player}")
