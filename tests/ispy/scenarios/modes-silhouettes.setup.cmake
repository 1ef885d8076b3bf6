# Before the silhouettes' scenario: the data copy's new player has the round's first three levels
# behind, the harbour, the gold rush and the garden, whose scenes the silhouettes draw theirs from.
set(ROUND_LEVELS 3)
set(ROUND_NORMAL 2)
set(ROUND_SHOWN Level_Harbour Level_Garden)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/round-player.cmake)
