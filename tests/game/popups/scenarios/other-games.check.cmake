# After the run, outside the game: the stand-in opener's notes, the Thornvale link asked for once.
if(NOT EXISTS "${RUN_FOLDER}/opened.txt")
    message(FATAL_ERROR "the opener was never asked for a link")
endif()
file(READ "${RUN_FOLDER}/opened.txt" opened)
if(NOT opened STREQUAL "https://example.org/brinemoor/games/thornvale\n")
    message(FATAL_ERROR "the opener should have had the Thornvale link once, not:\n${opened}")
endif()
message(STATUS "Try opened the banner's game once")
