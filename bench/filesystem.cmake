# File system: reading every file of a generated 100 MB packed archive, beside plain reads of the same loose files.
add_executable(filesystem_bench ${CMAKE_CURRENT_LIST_DIR}/filesystem/FileSystemBench.cpp)
target_link_libraries(filesystem_bench PRIVATE Core platform)
