# Before the read-only data scenario: the data copy's new player has four levels behind and
# stands at the second normal level of the list (the wreck comes next), and the profile was saved
# while a level's reward of 77 coins was still due, by a game that never got to its exit. The
# program then runs with the data copy mounted read-only for it alone
# (../scenario-steps/mount-read-only.sh), as an installed game's data may be.
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" player)
macro(change_player from to)
    string(REPLACE "${from}" "${to}" changed "${player}")
    if(changed STREQUAL player)
        message(FATAL_ERROR "EmptyPlayerInfo.xml has no ${from} to change")
    endif()
    set(player "${changed}")
endmacro()
change_player("name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\"" "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"4\"")
change_player("name=\"LevelNumber\" type=\"int\" value=\"0\"" "name=\"LevelNumber\" type=\"int\" value=\"2\"")
change_player("<DataElem name=\"Money\" type=\"int\" value=\"500\"/>"
              "<DataElem name=\"Money\" type=\"int\" value=\"500\"/><DataElem name=\"ISpyRewardDue\" type=\"int\" value=\"77\"/>")
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${player}")
set(SCENARIO_WRAPPER bash "${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/mount-read-only.sh" "${DATA_COPY}")
