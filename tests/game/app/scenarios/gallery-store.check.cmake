# After the run, outside the game: the run's gallery pictures gathered into the build's gallery.
set(GALLERY_SHARE "^(3[1-6]|5[6-8])-")
set(GALLERY_LEAST 9)
set(GALLERY_LOG "")
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/gallery-check.cmake)
