# Before the dark's scenario: the data copy's new player has the round's first five levels behind,
# the harbour, the gold rush, the garden, the silhouettes (on the harbour) and the wreck, whose
# scenes the dark draws its own from.
set(ROUND_LEVELS 5)
set(ROUND_NORMAL 3)
set(ROUND_SHOWN Level_Harbour Level_Garden Level_Harbour Level_Wreck)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/round-player.cmake)
