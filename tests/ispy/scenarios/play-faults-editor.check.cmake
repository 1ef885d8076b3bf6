# After the play-faults editor scenario (included by app/ScenarioEndToEnd.cmake with USER): the
# editor's layers, lists and designer mode in the log in their order; "/" each time one level back
# round the pool, the level it names loaded next; "DevMode" off in the save after a quit with the
# editor on.
include("${CMAKE_CURRENT_LIST_DIR}/play-faults-checks.cmake")
file(READ "${USER}/log.htm" text)
file(READ "${USER}/GameInfo.xml" save)
play_faults_in_order("${text}" "ISpy Editor: editing level (current)" "ISpy Editor: scenery " "ISpy Editor: layer EditGroup opens"
    "ISpy Editor: layer Combobox2 opens" "ISpy Editor: the edit list takes a double click on row 0"
    "ISpy Editor: the list Edit this list: takes an empty row 1" "ISpy Editor: the list Edit this list: drops row 1"
    "ISpy Editor: layer Combobox2 closes" "ISpy Editor: layer EditGroup closes" "ISpy Editor: layer Localization opens"
    "ISpy Editor: the names editor's wheel -1: names at 30" "ISpy Editor: the names editor takes a double click at"
    "ISpy Editor: layer Localization closes" "ISpy: F8, designer mode from the editor"
    "ISpy: designer mode goes on to level" "ISpy: F8, from designer mode back to the editor"
    "ISpy Editor: DevMode is off in the save" "Application shutdown!")
# "/" twice in designer mode plays the level before, each time round the pool (from its first level
# to its last): the level it names is the one loaded next.
string(REGEX MATCHALL "designer mode goes on to level [0-9]+ of [0-9]+, [A-Za-z_]+" designer "${text}")
list(LENGTH designer steps)
if(NOT steps EQUAL 2)
    message(FATAL_ERROR "designer mode went on ${steps} times, expected 2:\n${text}")
endif()
set(before -1)
foreach(step IN LISTS designer)
    string(REGEX MATCH "level ([0-9]+) of ([0-9]+), ([A-Za-z_]+)" parts "${step}")
    set(index ${CMAKE_MATCH_1})
    set(count ${CMAKE_MATCH_2})
    if(NOT before EQUAL -1)
        math(EXPR expected "(${before} + ${count} - 1) % ${count}")
        if(NOT index EQUAL expected)
            message(FATAL_ERROR "\"/\" went from level ${before} to ${index} of ${count}, expected ${expected}")
        endif()
    endif()
    play_faults_in_order("${text}" "${step}" "Level: ${CMAKE_MATCH_3}" "ISpy: F8, from designer mode back to the editor")
    set(before ${index})
endforeach()
string(FIND "${save}" "name=\"DevMode\" type=\"bool\" value=\"1\"" on)
if(NOT on LESS 0)
    message(FATAL_ERROR "the save keeps DevMode on after a quit with the editor on:\n${save}")
endif()
message(STATUS "the editor's layers, designer mode and the editor's hold on developer mode behaved")
