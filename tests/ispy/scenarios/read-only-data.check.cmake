# Outside the game: the data's copy keeps its bytes; the pictures go into the build's gallery.
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
set(GALLERY_SHARE "^4[56]-")
set(GALLERY_LEAST 2)
set(GALLERY_LOG "")
include(${CMAKE_CURRENT_LIST_DIR}/../../game/app/scenario-steps/gallery-check.cmake)
