# Outside the game: the data's copy keeps its bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
