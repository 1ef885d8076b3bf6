# Video: frames per second that one kit worker decodes from a 1024 x 768 movie, beside the movie's frame rate.
if(TARGET platform)
    add_executable(video_decode_bench "${CMAKE_CURRENT_LIST_DIR}/video/DecodeBench.cpp"
        "${PROJECT_SOURCE_DIR}/tests/platform/video/helpers/TheoraMovie.cpp")
    target_include_directories(video_decode_bench PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(video_decode_bench PRIVATE platform)
endif()
