# Frame times of played sessions, as the program itself wrote them to log.htm at each shutdown
# ("Frame times after loading: ..."), beside the 60 fps frame (16.67 ms) and the 100 ms limit of a
# single frame. The whole-session end-to-end test keeps its runs' logs; read one with
#   session_frames_bench <log.htm> [<log.htm> ...]
add_executable(session_frames_bench ${CMAKE_CURRENT_LIST_DIR}/session_frames_bench.cpp)
