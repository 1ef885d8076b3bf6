# The click scenario plays the frame's small data folder, not the game's: the run's copy of the data
# gives way to it.
file(REMOVE_RECURSE "${DATA_COPY}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/../../fixtures/frame/click/" DESTINATION "${DATA_COPY}")
