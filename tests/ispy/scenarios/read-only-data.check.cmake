# After the read-only data scenario: ../scenario-steps/modes-check.cmake judges its log, data and
# shots for the wreck, the fifth level of the round, and the reward of 77 coins kept at the start;
# the gallery's pictures 45 and 46 of the wreck are gathered into the build's gallery
# (../../game/app/scenario-steps/gallery-check.cmake).
set(FIRST 4)
set(LEVELS 1)
set(REWARD_DUE 77)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
set(GALLERY_SHARE "^4[56]-")
set(GALLERY_LEAST 2)
set(GALLERY_LOG "Level: Level_Wreck")
include(${CMAKE_CURRENT_LIST_DIR}/../../game/app/scenario-steps/gallery-check.cmake)
