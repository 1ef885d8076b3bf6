# After the water scenario at quality 0: ../scenario-steps/water-check.cmake judges its log and shots.
set(QUALITY 0)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/water-check.cmake)
