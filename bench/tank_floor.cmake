# The floor of the tank frame: a bare-GL replay of one frame's draw list (tank_frame_bench records it
# on the device and runs this program beside its own figures).
add_executable(tank_floor ${CMAKE_CURRENT_LIST_DIR}/tank_floor/tank_floor.cpp)
# The record file is the draw recorder's (bench/recorder/), read back with its word decoding.
target_link_libraries(tank_floor PRIVATE platform draw_recorder PkgConfig::SDL2 OpenGL::GL)
