# Runs the real program on the toolkit fixture (a layer with one of every control of the game's
# toolkit and a popup file) under its own test display; the driver clicks, types and scrolls it
# from outside. The log must show what the controls reported, in order, and a clean end.
# The shared start of the end-to-end scripts picks the program (the release one when
# BRINEMOOR_END_TO_END_PROGRAM names it) and runs on a copy of the data folder.
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake")
    include("${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake")
else()
    if(NOT "$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "")
        set(PROGRAM "$ENV{BRINEMOOR_END_TO_END_PROGRAM}")
    endif()
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    file(COPY "${DATA}/" DESTINATION "${WORK}/data")
    set(DATA "${WORK}/data")
    find_program(XVFB_RUN xvfb-run REQUIRED)
endif()
find_program(XDOTOOL xdotool REQUIRED)
set(log "${WORK}/Quorvel Entertainment/Brinemoor/log.htm")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${log}")
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor or its driver ended with ${result}:\n${text}")
endif()
set(previous -1)
foreach(expected
        "toolkit layer pushed: true"
        "panel demoPanel state 1" "panel demoPanel state 2"
        "message okButton over" "message okButton down" "message okButton press" "message okButton up"
        "message lockedButton inactive_down"
        "message okButton press" "message okButton up" "message lockedButton press" "message lockedButton up"
        "edit box playerName text [A]" "edit box playerName text [Ab]" "edit box playerName text [A]"
        "slider volume value 1.00"
        "message shelfScrollRightButton down" "list shelf index 1" "list shelf index 2" "list shelf index 1"
        "list shelf index 3"
        "insertable list strip took an item" "insertable list strip gap 0" "insertable list strip gap 1"
        "insertable list strip dropped an item; slots 2" "insertable list strip gap -5"
        "message mode2" "message mode2" "message mode2"
        "message openPopup down" "message openPopup press" "message openPopup up"
        "popup on screen DemoPopup"
        "message DemoMusicCheck down" "message DemoMusicCheck up" "message SwitchCheckbox MusicOn"
        "message DemoPopupOk press" "message DemoPopupOk up"
        "controls received Close DemoPopup result Ok" "popup closed DemoPopup result Ok"
        "controls received Close DemoPopup result Cancel" "popup closed DemoPopup result Cancel"
        "popup on screen NewPlayerNamePopup" "message NewPlayerNamePopupOk up"
        "edit box playerName text [AZed]"
        "controls received Close NewPlayerNamePopup result Ok"
        "popup closed NewPlayerNamePopup result Ok name [Zed]"
        "money counter letters 4" "panel demoPanel state 3" "panel demoPanel disappearance finished"
        "money counter finished after 1.7"
        "help shown" "help closed" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${text}")
    endif()
    # Each later line is searched for after the one before it.
    string(SUBSTRING "${text}" ${position} -1 text)
    string(LENGTH "${expected}" length)
    string(SUBSTRING "${text}" ${length} -1 text)
endforeach()
# An empty name, a click outside the name popup and a typed separator leave no other reply.
file(READ "${log}" whole)
string(REGEX MATCHALL "popup closed NewPlayerNamePopup" replies "${whole}")
list(LENGTH replies count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the name popup answered ${count} times")
endif()
