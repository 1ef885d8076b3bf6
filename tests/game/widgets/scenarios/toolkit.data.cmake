# The toolkit scenario plays on the toolkit fixture instead of the demo data: a layer with one of
# every control of the game's toolkit and a popup file (its start.lua pushes it).
file(REMOVE_RECURSE "${DATA_COPY}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/../../../fixtures/game/widgets/toolkit/" DESTINATION "${DATA_COPY}")
