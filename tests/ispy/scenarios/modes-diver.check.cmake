# After the diver's scenario: ../scenario-steps/modes-check.cmake judges its log, data and shots for
# the last level of the round; the gallery's pictures 50 to 52 are gathered into the build's
# gallery (../../game/app/scenario-steps/gallery-check.cmake).
set(FIRST 6)
set(LEVELS 1)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
set(GALLERY_SHARE "^5[0-2]-")
set(GALLERY_LEAST 3)
set(GALLERY_LOG "ISpy: the level paid")
include(${CMAKE_CURRENT_LIST_DIR}/../../game/app/scenario-steps/gallery-check.cmake)
