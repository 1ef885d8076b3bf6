# The data copy's new player (EmptyPlayerInfo.xml) put further into the round of hidden-object
# levels, as a real round leaves the profile, for a scenario that plays from there: included by
# the scenario's setup.cmake with DATA_COPY (app/ScenarioEndToEnd.cmake) and
#   ROUND_LEVELS      the levels behind the player (AbsoluteLevelNumber),
#   ROUND_NORMAL      the normal levels among them (LevelNumber, the player's place in the list of
#                     normal levels; data/ISpyLogic.lua's round is normal, gold rush, normal,
#                     silhouettes, normal, dark, diver: 1 after one level or two, 2 after three or
#                     four, 3 after five or six),
#   ROUND_SHOWN       the levels seen, in the order played (every level but the gold rush's, whose
#                     treasure vault is not counted): the special modes draw theirs among them, so
#                     a profile past the first special level names them (empty: none seen),
#   ROUND_REWARD_DUE  when set, a level's reward in coins the profile still owes, as one saved
#                     by a game that never got to its exit.
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" player)
macro(change_player from to)
    string(REPLACE "${from}" "${to}" changed "${player}")
    if(changed STREQUAL player)
        message(FATAL_ERROR "EmptyPlayerInfo.xml has no ${from} to change")
    endif()
    set(player "${changed}")
endmacro()
change_player("name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\""
              "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"${ROUND_LEVELS}\"")
if(NOT ROUND_NORMAL EQUAL 0)
    change_player("name=\"LevelNumber\" type=\"int\" value=\"0\"" "name=\"LevelNumber\" type=\"int\" value=\"${ROUND_NORMAL}\"")
endif()
if(DEFINED ROUND_REWARD_DUE)
    change_player("<DataElem name=\"Money\" type=\"int\" value=\"500\"/>"
                  "<DataElem name=\"Money\" type=\"int\" value=\"500\"/><DataElem name=\"ISpyRewardDue\" type=\"int\" value=\"${ROUND_REWARD_DUE}\"/>")
endif()
if(ROUND_SHOWN)
    # The times each level was seen, and the last three seen.
    set(shown "")
    set(ids ${ROUND_SHOWN})
    list(REMOVE_DUPLICATES ids)
    foreach(id IN LISTS ids)
        set(times ${ROUND_SHOWN})
        list(FILTER times INCLUDE REGEX "^${id}$")
        list(LENGTH times times)
        string(APPEND shown "<Level id=\"${id}\" cost=\"${times}\"/>")
    endforeach()
    set(last "")
    list(LENGTH ROUND_SHOWN count)
    set(from 0)
    if(count GREATER 3)
        math(EXPR from "${count} - 3")
    endif()
    list(SUBLIST ROUND_SHOWN ${from} -1 recent)
    foreach(id IN LISTS recent)
        string(APPEND last "<Level id=\"${id}\"/>")
    endforeach()
    change_player("<LevelShownMap/>" "<LevelShownMap>${shown}</LevelShownMap>")
    change_player("<LastLevels/>" "<LastLevels>${last}</LastLevels>")
endif()
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${player}")
