# After the read-only data scenario: ../scenario-steps/modes-check.cmake judges its log, data and
# shots for the wreck, the fifth level of the round, and the reward of 77 coins kept at the start.
set(FIRST 4)
set(LEVELS 1)
set(REWARD_DUE 77)
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/modes-check.cmake)
