# Frame time of a tank of the demo data (30 fish, the background, every demo decoration, bubbles and
# resting collectibles) beside the empty tank and the 60 fps budget, on the GL device under a
# display (xvfb-run -a). Shares the demo tank of the tank scene's frame test.
if(TARGET brinemoor_test_support AND TARGET game_tankscene)
    add_executable(tank_frame_bench ${CMAKE_CURRENT_LIST_DIR}/tank_frame/tank_frame_bench.cpp)
    target_link_libraries(tank_frame_bench PRIVATE game_tankscene brinemoor_test_support PkgConfig::SDL2)
endif()
