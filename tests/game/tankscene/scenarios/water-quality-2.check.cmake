# After the water scenario at quality 2: ../scenario-steps/water-check.cmake judges its log and shots.
set(QUALITY 2)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/water-check.cmake)
