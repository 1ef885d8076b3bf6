# After the gallery's level editor: its three pictures gathered into the build's gallery; the log
# tells the editor's level, its group editor and designer mode from the editor, and has no ERROR
# line.
set(GALLERY_SHARE "^5[3-5]-")
set(GALLERY_LEAST 3)
set(GALLERY_LOG "ISpy Editor: editing level (current)" "ISpy Editor: layer EditGroup opens"
    "ISpy: F8, designer mode from the editor")
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/gallery-check.cmake)
