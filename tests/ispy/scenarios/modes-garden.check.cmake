# After the garden's scenario: ../scenario-steps/modes-check.cmake judges its log, data and shots
# for the third level of the round; the gallery's pictures 40 and 41 are gathered into the build's
# gallery (../../game/app/scenario-steps/gallery-check.cmake).
set(FIRST 2)
set(LEVELS 1)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
set(GALLERY_SHARE "^4[01]-")
set(GALLERY_LEAST 2)
set(GALLERY_LOG "Level: Level_Garden")
include(${CMAKE_CURRENT_LIST_DIR}/../../game/app/scenario-steps/gallery-check.cmake)
