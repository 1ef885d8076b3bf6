# Skinned vertices per second on the software path (CPU skinning, then the draw) and on the GPU
# path (bone constants, then the vertex program), both drawn on the GL device under a display
# (xvfb-run -a). Needs the test support library for the recording device of the CPU figure.
if(TARGET brinemoor_test_support)
    add_executable(scene_bench ${CMAKE_CURRENT_LIST_DIR}/scene/scene_bench.cpp)
    target_link_libraries(scene_bench PRIVATE render brinemoor_test_support PkgConfig::SDL2)
endif()
