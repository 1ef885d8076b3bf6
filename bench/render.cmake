# Textured quads per second through the render device's immediate and vertex-buffer paths at 1024 x 768.
if(TARGET render)
    add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render/RenderBench.cpp)
    target_link_libraries(render_bench PRIVATE render Core platform)
endif()
