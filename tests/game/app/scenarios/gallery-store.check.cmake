# After the gallery's store scenario: its nine pictures gathered into the build's gallery; the log
# tells the store's opening and closing, the game mode chosen and each popup's answer, and has no
# ERROR line.
set(GALLERY_SHARE "^(3[1-6]|5[6-8])-")
set(GALLERY_LEAST 9)
set(GALLERY_LOG "Store: open" "Store: closed" "Demo: popup on screen GameModePopup" "Demo: game mode Timed"
    "Fish view: closed" "PriceErrorPopup: closed with Ok" "Demo: LoseLifePopup closed with")
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/gallery-check.cmake)
