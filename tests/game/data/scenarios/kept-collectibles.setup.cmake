# The kept-collectibles scenario's first start ends in a kill it asks for itself: the program runs
# under ../scenario-steps/killed-on-request.sh, which takes that kill as the end of the start.
set(SCENARIO_WRAPPER bash "${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/killed-on-request.sh")
