# Skinned vertices per second on the GPU path (CPU side: bone constants and draw submission) and
# on the software path (CPU skinning into the vertex buffer). Needs the recording device of the
# test support library.
if(TARGET brinemoor_test_support)
    add_executable(scene_bench ${CMAKE_CURRENT_LIST_DIR}/scene/scene_bench.cpp)
    target_link_libraries(scene_bench PRIVATE render brinemoor_test_support)
endif()
