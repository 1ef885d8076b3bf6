# The level editor on the demo data, through the window: developer mode on in the copy's settings,
# the wreck's swinging lamp given a new swing point, then the harbour level opened in the editor,
# its anchor dragged and renamed in the property window, saved; its group picked from the pick
# list, a copy inserted and the anchor deleted, saved again; the saved level file must equal the
# expected one, and the level must start in play from it. "DevMode" must not stay on in the saved
# game.
# In: PROGRAM, DATA, WORK, DRIVER, EXPECTED.
include("${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake")
find_program(XDOTOOL xdotool REQUIRED)
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(log "${user}/log.htm")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${log}" "${WORK}/screenshots")
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${text}")
endif()
set(previous -1)
foreach(expected "ISpy Editor: editing level Level_Wreck" "selected (Level_Wreck_lamp)"
        "ISpy Editor command: cell_effect_center" "ISpy Editor: the swing point moves to "
        "ISpy Editor: editing level Level_Harbour" "ISpy Editor: the selection steps by 1, 0"
        "ISpy Editor: the selection steps by -1, 0" "ISpy Editor command: move_object"
        "ISpy Editor: the row name pastes: Mooring" "ISpy Editor command: ApplyChange Level_Harbour_Anchor" "ISpy Editor: level saved: ISpy/Levels/harbour.xml"
        "ISpy Editor: the combo box picks row 0 for group: " "ISpy Editor: layer Combobox1 closes"
        "ISpy Editor command: InsertObject" "ISpy Editor: object 1 inserted, a copy of Level_Harbour_Anchor"
        "ISpy Editor command: DeleteObject" "ISpy Editor: object 2 (Level_Harbour_Anchor) deleted"
        "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position LESS 0 OR position LESS previous)
        message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
    endif()
    set(previous ${position})
endforeach()
# After the save the level is read again in play: one more "Items on level" after the save.
string(FIND "${text}" "ISpy Editor: level saved" saved)
string(SUBSTRING "${text}" ${saved} -1 after)
string(FIND "${after}" "Items on level: 10" replayed)
if(replayed LESS 0)
    message(FATAL_ERROR "the saved level did not load in play:\n${after}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${DATA}/ISpy/Levels/harbour.xml" "${EXPECTED}"
    RESULT_VARIABLE different)
if(different)
    file(READ "${DATA}/ISpy/Levels/harbour.xml" saved_level)
    message(FATAL_ERROR "the saved level differs from ${EXPECTED}:\n${saved_level}")
endif()
file(READ "${user}/GameInfo.xml" save)
if(save MATCHES "name=\"DevMode\" type=\"bool\" value=\"(true|1)\"")
    message(FATAL_ERROR "the saved game keeps DevMode on")
endif()
message(STATUS "the edited harbour level was saved as expected and played")
