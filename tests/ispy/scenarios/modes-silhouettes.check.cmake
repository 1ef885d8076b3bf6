# After the silhouettes' scenario: ../scenario-steps/modes-check.cmake judges its log, data and
# shots for the fourth level of the round; the gallery's pictures 42 to 44 are gathered into the
# build's gallery (../../game/app/scenario-steps/gallery-check.cmake).
set(FIRST 3)
set(LEVELS 1)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
set(GALLERY_SHARE "^4[2-4]-")
set(GALLERY_LEAST 3)
set(GALLERY_LOG "Level: Level_")
include(${CMAKE_CURRENT_LIST_DIR}/../../game/app/scenario-steps/gallery-check.cmake)
