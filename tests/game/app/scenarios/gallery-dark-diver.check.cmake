# After the gallery's dark and diver levels: its six pictures gathered into the build's gallery; the
# log tells a level's payment and has no ERROR line.
set(GALLERY_SHARE "^(4[7-9]|5[0-2])-")
set(GALLERY_LEAST 6)
set(GALLERY_LOG "ISpy: the level paid")
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/gallery-check.cmake)
