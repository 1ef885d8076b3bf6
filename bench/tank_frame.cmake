# Frame time of the tank of the demo data with 0, 2, 30, 100 and 300 fish beside the empty tank, and
# the idle tank's CPU use at the frame cap, on the GL device in the game's own kind of window under a
# display (xvfb-run -a). Shares the demo tank of the tank scene's frame test.
if(TARGET brinemoor_test_support AND TARGET game_tankscene)
    add_executable(tank_frame_bench ${CMAKE_CURRENT_LIST_DIR}/tank_frame/tank_frame_bench.cpp)
    target_link_libraries(tank_frame_bench PRIVATE game_tankscene frame draw_recorder brinemoor_test_support PkgConfig::SDL2)
    if(TARGET tank_floor)
        target_compile_definitions(tank_frame_bench PRIVATE TANK_FLOOR_PROGRAM="$<TARGET_FILE:tank_floor>")
        add_dependencies(tank_frame_bench tank_floor)
    endif()
endif()
