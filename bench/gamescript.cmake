# Per-frame cost of the game-script calls that 30 fish make, beside the 60 fps frame budget.
add_executable(gamescript_bench ${CMAKE_CURRENT_LIST_DIR}/gamescript_bench.cpp)
target_link_libraries(gamescript_bench PRIVATE game_services frame game_data gui Core platform Luabind)
