# After the level editor scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and
# USER): the log holds the editor's course in its order, the level is read again in play after the
# save, the saved harbour level in the run's data copy equals the expected file (the anchor's copy
# renamed Mooring at its dragged place, every picture's tint kept, no empty attribute), and
# "DevMode" does not stay on in the saved game.
set(log "${USER}/log.htm")
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
set(previous -1)
foreach(expected "ISpy Editor: editing level (current)" "ISpy Editor: editing level Level_Wreck"
        "selected (Level_Wreck_lamp)" "ISpy Editor command: cell_effect_center" "ISpy Editor: the swing point moves to "
        "ISpy Editor: editing level Level_Harbour" "ISpy Editor: the selection steps by 1, 0"
        "ISpy Editor: the selection steps by -1, 0" "ISpy Editor command: move_object"
        "ISpy Editor: the row name copies its value" "ISpy Editor: the row name pastes: Mooring"
        "ISpy Editor command: ApplyChange Level_Harbour_Anchor" "ISpy Editor: level saved: ISpy/Levels/harbour.xml"
        "ISpy Editor: layer Combobox1 opens" "ISpy Editor: the combo box picks row 0 for group: "
        "ISpy Editor: layer Combobox1 closes" "ISpy Editor command: InsertObject"
        "ISpy Editor: object 1 inserted, a copy of Level_Harbour_Anchor" "ISpy Editor command: DeleteObject"
        "ISpy Editor: object 2 (Level_Harbour_Anchor) deleted" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS 0 OR position LESS previous)
        message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
    endif()
    set(previous ${position})
endforeach()
# Three saves: after the rename, after the insert, after the delete.
string(REGEX MATCHALL "ISpy Editor: level saved: ISpy/Levels/harbour.xml" saves "${text}")
list(LENGTH saves count)
if(NOT count EQUAL 3)
    message(FATAL_ERROR "the harbour was saved ${count} times, not 3:\n${text}")
endif()
# After the last save the level is read again in play: one more "Items on level" after it.
string(FIND "${text}" "ISpy Editor: level saved" saved REVERSE)
string(SUBSTRING "${text}" ${saved} -1 after)
string(FIND "${after}" "Items on level: 10" replayed)
if(replayed LESS 0)
    message(FATAL_ERROR "the saved level did not load in play:\n${after}")
endif()
set(level "${RUN_FOLDER}/data/ISpy/Levels/harbour.xml")
set(expected_level "${CMAKE_CURRENT_LIST_DIR}/../../../fixtures/ispy/editor/harbour-edited.xml")
file(READ "${level}" saved_level)
if(saved_level MATCHES "[a-zA-Z0-9_]+=\"\"")
    message(FATAL_ERROR "the saved level holds an empty attribute (${CMAKE_MATCH_0}):\n${saved_level}")
endif()
string(REGEX MATCHALL "color=\"#[0-9A-F]+\"" tints "${saved_level}")
file(READ "${expected_level}" expected_text)
string(REGEX MATCHALL "color=\"#[0-9A-F]+\"" expected_tints "${expected_text}")
if(NOT tints STREQUAL expected_tints)
    message(FATAL_ERROR "the saved level's tints ${tints} are not the expected ${expected_tints}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${level}" "${expected_level}" RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "the saved level differs from ${expected_level}:\n${saved_level}")
endif()
# The selected backdrop pulses: the harbour's two pictures a pulse apart differ.
find_program(IMAGEMAGICK_COMPARE compare REQUIRED)
execute_process(COMMAND ${IMAGEMAGICK_COMPARE} -metric AE "${RUN_FOLDER}/shots/editor-harbour.png"
                        "${RUN_FOLDER}/shots/editor-harbour-pulse.png" null:
                ERROR_VARIABLE differing RESULT_VARIABLE ignored)
string(REGEX MATCH "^[0-9]+" differing "${differing}")
if(NOT differing GREATER 10000)
    message(FATAL_ERROR "the selected backdrop does not pulse: the pictures a pulse apart differ in ${differing} pixels")
endif()
file(READ "${USER}/GameInfo.xml" save)
if(save MATCHES "name=\"DevMode\" type=\"bool\" value=\"(true|1)\"")
    message(FATAL_ERROR "the saved game keeps DevMode on")
endif()
message(STATUS "the edited harbour level was saved as expected and played")
