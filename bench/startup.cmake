# Start-up of the game on a data folder (first drawn frame, end of loading) beside the time the
# engine alone takes to open its window and draw its first frame. Run under a display:
#   xvfb-run -a startup_bench <Brinemoor program> <data folder>
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE frame Core platform)
