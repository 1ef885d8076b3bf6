# After the play-faults lose scenario (included by app/ScenarioEndToEnd.cmake with USER): the log
# holds the gold rush's start popup, the lost level's statistics, its lose popup and its payment in
# their order; it paid what it settled; the save counts two levels.
include("${CMAKE_CURRENT_LIST_DIR}/play-faults-checks.cmake")
file(READ "${USER}/log.htm" text)
file(READ "${USER}/GameInfo.xml" save)
play_faults_in_order("${text}" "ISpy: the start popup shows" "ISpy: the start popup closes at a press"
    "ISpy level settled: gameTotal" "ISpy statistics: counted up to"
    "ISpy: the lose popup opens" "ISpy: the level paid" "Application shutdown!")
string(REGEX MATCH "ISpy level settled: gameTotal ([0-9]+)" settled "${text}")
set(lost_total ${CMAKE_MATCH_1})
string(REGEX MATCH "the level paid ([0-9]+) in coins" paid "${text}")
if(NOT CMAKE_MATCH_1 EQUAL lost_total)
    message(FATAL_ERROR "the lost level settled ${lost_total} but paid ${CMAKE_MATCH_1}")
endif()
play_faults_saved_int("${save}" "AbsoluteLevelNumber" levels)
if(NOT levels EQUAL 2)
    message(FATAL_ERROR "the save counts ${levels} levels, expected 2")
endif()
message(STATUS "the lost level settled and paid ${lost_total}")
