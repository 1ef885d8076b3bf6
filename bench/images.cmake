# Images: PNG decode throughput of the image reader beside bare libpng; sprites per frame through the
# sprite batch beside a raw GL path.
add_executable(pngdecode_bench ${CMAKE_CURRENT_LIST_DIR}/images/PngDecodeBench.cpp)
target_link_libraries(pngdecode_bench PRIVATE resources render Core platform PNG::PNG)
add_executable(spritebatch_bench ${CMAKE_CURRENT_LIST_DIR}/images/SpriteBatchBench.cpp)
target_link_libraries(spritebatch_bench PRIVATE resources render Core platform OpenGL::GL)
