# After the harbour's scenario: ../scenario-steps/modes-check.cmake judges its log, data and shots
# for the first level of a new player's round.
set(FIRST 0)
set(LEVELS 1)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
