# After the dark's scenario: ../scenario-steps/modes-check.cmake judges its log, data and shots for
# the sixth level of the round; the gallery's pictures 47 to 49 are gathered into the build's
# gallery (../../game/app/scenario-steps/gallery-check.cmake).
set(FIRST 5)
set(LEVELS 1)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
set(GALLERY_SHARE "^4[7-9]-")
set(GALLERY_LEAST 3)
set(GALLERY_LOG "ISpy: the level paid")
include(${CMAKE_CURRENT_LIST_DIR}/../../game/app/scenario-steps/gallery-check.cmake)
