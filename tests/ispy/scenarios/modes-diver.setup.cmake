# Before the diver's scenario: the data copy's new player has the round's first six levels behind,
# the harbour, the gold rush, the garden, the silhouettes (on the harbour), the wreck and the dark
# (on the wreck), whose scenes the diver draws its own from.
set(ROUND_LEVELS 6)
set(ROUND_NORMAL 3)
set(ROUND_SHOWN Level_Harbour Level_Garden Level_Harbour Level_Wreck Level_Wreck)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/round-player.cmake)
