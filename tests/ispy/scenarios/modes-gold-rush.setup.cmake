# Before the gold rush's scenario: the data copy's new player has the round's first level behind,
# the normal level in the harbour.
set(ROUND_LEVELS 1)
set(ROUND_NORMAL 1)
set(ROUND_SHOWN Level_Harbour)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/round-player.cmake)
