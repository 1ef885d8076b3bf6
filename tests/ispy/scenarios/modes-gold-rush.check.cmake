# After the gold rush's scenario: ../scenario-steps/modes-check.cmake judges its log, data and
# shots for the second level of the round; the gallery's pictures 37 to 39 are gathered into the
# build's gallery (../../game/app/scenario-steps/gallery-check.cmake).
set(FIRST 1)
set(LEVELS 1)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
set(GALLERY_SHARE "^3[7-9]-")
set(GALLERY_LEAST 3)
set(GALLERY_LOG "Level: Level_Treasure")
include(${CMAKE_CURRENT_LIST_DIR}/../../game/app/scenario-steps/gallery-check.cmake)
