# After the run, outside the game: the next start's save, written at its shutdown after its last frame,
# holds Coralie, her 765 coins and three fish; the release program's screenshots 12 to 30 go to the
# gallery as JPEGs.
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/session-check.cmake)
session_expect_save("${USER}/GameInfo.xml" "the next start's save" 765)
session_gallery("^(1[2-9]|2[0-9]|30)-" "${RUN_FOLDER}/shots" "${RUN_FOLDER}/then/shots")
