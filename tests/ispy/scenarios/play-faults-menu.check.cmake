# After the play-faults menu scenario (included by app/ScenarioEndToEnd.cmake with USER): the log
# holds the menu's way back and the quit on the statistics in their order; the save keeps the
# reward of the level whose statistics screen was up at Alt+F4, and counts one level.
include("${CMAKE_CURRENT_LIST_DIR}/play-faults-checks.cmake")
file(READ "${USER}/log.htm" text)
file(READ "${USER}/GameInfo.xml" save)
play_faults_in_order("${text}" "ISpy: the game menu opens" "ISpy: the game menu opens the options"
    "Options: OptionsShowHints is now false" "ISpy: the tutorial's timers start again, hints hidden"
    "Options: OptionsShowHints is now true" "ISpy: the tutorial's timers start again, hints shown"
    "Options: closed with Ok" "ISpy: the game menu leads back to the tank"
    "ISpy: the level was left" "is struck out" "ISpy level settled: gameTotal"
    "ISpy statistics: the caption is cut short by a click" "ISpy statistics: counted up to"
    "is kept (the game is saved at exit)" "Application shutdown!")
string(REGEX MATCH "ISpy level settled: gameTotal ([0-9]+)" settled "${text}")
set(total ${CMAKE_MATCH_1})
if(total LESS 1)
    message(FATAL_ERROR "the level paid nothing:\n${text}")
endif()
string(FIND "${text}" "the level paid" paid)
if(NOT paid LESS 0)
    message(FATAL_ERROR "the statistics screen was never closed, yet coins were paid:\n${text}")
endif()
# A new player starts with 500 coins; the level left by the menu paid nothing.
play_faults_saved_int("${save}" "Money" money)
math(EXPR expected "500 + ${total}")
if(NOT money EQUAL expected)
    message(FATAL_ERROR "the save holds ${money} coins after a quit on the statistics of a level of ${total}, "
                        "expected ${expected}:\n${save}")
endif()
play_faults_saved_int("${save}" "AbsoluteLevelNumber" levels)
if(NOT levels EQUAL 1)
    message(FATAL_ERROR "the save counts ${levels} levels, expected 1")
endif()
play_faults_saved_int("${save}" "ISpyRewardDue" due)
if(NOT due EQUAL 0)
    message(FATAL_ERROR "the save still holds ${due} coins due")
endif()
message(STATUS "the quit on the statistics kept the level's ${total} coins: ${money} in the save")
