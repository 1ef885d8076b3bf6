# Before the quick finds scenario: the data copy's new player has four levels behind (the wreck, a
# normal level past the tutorial's, comes next).
set(ROUND_LEVELS 4)
set(ROUND_NORMAL 2)
set(ROUND_SHOWN Level_Harbour Level_Garden Level_Harbour)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/round-player.cmake)
