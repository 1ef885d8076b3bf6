# Before the garden's scenario: the data copy's new player has the round's first two levels behind,
# the harbour and the gold rush, so that the second normal level of the list, the garden, is next.
set(ROUND_LEVELS 2)
set(ROUND_NORMAL 1)
set(ROUND_SHOWN Level_Harbour)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/round-player.cmake)
