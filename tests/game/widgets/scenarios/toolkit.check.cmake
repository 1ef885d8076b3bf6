# After the toolkit scenario (included by app/ScenarioEndToEnd.cmake with USER, the game's user
# folder): the log shows what the controls reported, in order, and a clean end; the name popup
# answered once only (an empty name, a click outside it and a typed separator leave no reply).
file(READ "${USER}/log.htm" whole)
set(text "${whole}")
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
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${whole}")
    endif()
    # Each later line is searched for after the one before it.
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${text}" ${position} -1 text)
endforeach()
string(REGEX MATCHALL "popup closed NewPlayerNamePopup" replies "${whole}")
list(LENGTH replies count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the name popup answered ${count} times")
endif()
message(STATUS "every control of the toolkit reported in order")
