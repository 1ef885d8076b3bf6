# Halomend over a generated tree of 200 PNGs, beside a bare libpng decode and re-encode of the same files.
add_executable(halomend_bench ${CMAKE_CURRENT_LIST_DIR}/halomend/HalomendBench.cpp)
target_link_libraries(halomend_bench PRIVATE pngrepair brinemoor_options PNG::PNG Threads::Threads)
