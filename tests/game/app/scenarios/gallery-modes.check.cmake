# After the gallery's hidden-object modes: its ten pictures gathered into the build's gallery; the
# log names the round's levels and has no ERROR line.
set(GALLERY_SHARE "^(3[7-9]|4[0-6])-")
set(GALLERY_LEAST 10)
set(GALLERY_LOG "Level: Level_Harbour" "Level: Level_Treasure" "Level: Level_Garden" "Level: Level_Wreck")
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/gallery-check.cmake)
