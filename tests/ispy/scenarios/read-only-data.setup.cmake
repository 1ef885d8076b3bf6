# Before the read-only data scenario: the data copy's new player has four levels behind and
# stands at the third normal level of the list (the wreck comes next), and the profile was saved
# while a level's reward of 77 coins was still due, by a game that never got to its exit
# (../scenario-steps/round-player.cmake). The program then runs with the data copy mounted
# read-only for it alone (../scenario-steps/mount-read-only.sh), as an installed game's data may be.
set(ROUND_LEVELS 4)
set(ROUND_NORMAL 2)
set(ROUND_REWARD_DUE 77)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/round-player.cmake)
set(SCENARIO_WRAPPER bash "${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/mount-read-only.sh" "${DATA_COPY}")
