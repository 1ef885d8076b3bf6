# What the xdg-open stub was asked for is written by a program outside the game, into the run's folder.
if(NOT EXISTS "${RUN_FOLDER}/xdg-open.txt")
    message(FATAL_ERROR "xdg-open was never asked to open the other games")
endif()
file(READ "${RUN_FOLDER}/xdg-open.txt" opened)
if(NOT opened STREQUAL "https://example.org/brinemoor/games\n")
    message(FATAL_ERROR "xdg-open was asked for: ${opened}")
endif()
