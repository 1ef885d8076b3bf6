# After the run, outside the game: the release program's screenshots 01 to 11 go to the gallery as JPEGs.
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/session-check.cmake)
session_gallery("^(0[1-9]|1[01])-" "${RUN_FOLDER}/shots")
