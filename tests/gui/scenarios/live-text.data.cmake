# The live text scenario plays a small data folder of its own, not the game's: the run's copy of
# the data gives way to it.
file(REMOVE_RECURSE "${DATA_COPY}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/../../fixtures/gui/livetext_program/" DESTINATION "${DATA_COPY}")
