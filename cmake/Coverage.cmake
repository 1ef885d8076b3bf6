# BRINEMOOR_COVERAGE: every library and program built with gcc's coverage counters, for
# scripts/coverage. Each process writes its counts into the .gcda files beside the objects when it
# ends; processes ending together merge theirs under gcov's file locks, and the threads of one
# process count atomically. BRINEMOOR_COVERAGE is also defined for the code, so that the paths that
# end the process without running its exit handlers write their counts first.
option(BRINEMOOR_COVERAGE "Build with gcc's coverage instrumentation (scripts/coverage)" OFF)
if(BRINEMOOR_COVERAGE)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "BRINEMOOR_COVERAGE needs gcc")
    endif()
    if(BRINEMOOR_SANITIZE)
        message(FATAL_ERROR "BRINEMOOR_COVERAGE and BRINEMOOR_SANITIZE do not go together")
    endif()
    target_compile_options(brinemoor_options INTERFACE --coverage -fprofile-update=atomic)
    target_link_options(brinemoor_options INTERFACE --coverage)
    target_compile_definitions(brinemoor_options INTERFACE BRINEMOOR_COVERAGE)
endif()
