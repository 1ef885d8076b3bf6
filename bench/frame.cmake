# Frames per second of the empty main loop with the frame cap off.
add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE frame Core platform)
