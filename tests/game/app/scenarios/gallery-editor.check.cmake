# After the run, outside the game: the run's gallery pictures gathered into the build's gallery.
set(GALLERY_SHARE "^5[3-5]-")
set(GALLERY_LEAST 3)
set(GALLERY_LOG "")
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/gallery-check.cmake)
