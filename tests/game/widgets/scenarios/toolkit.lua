-- The game's toolkit on its fixture (toolkit.data.cmake): a layer with one of every control and a
-- popup file, each control worked through the window's own input (pointer, keys, wheel and text as
-- SDL gives them), each step once the control shows that the step before it has landed; the
-- help screen's F1 ends the program. What the controls reported is asked of the log in its order
-- (the fixture's scripts write it; toolkit.check.cmake: the help's close as the program ends).
-- The buttons, the list's arrow, the switch and the hand button are pressed by their names in the
-- layer file; points are the window's pixels, rows from the top, for the slider's thumb, the
-- lists' items, the wheel and a click outside a popup.
local function control(kind, name)
    return widget_state("Toolkit", "controls", kind, name or "")
end
local function until_control(kind, name, wanted, what)
    wait_until(function() local shown = control(kind, name) return shown == wanted, shown end, 300, what)
end
local function shot(name)
    expect_shot(name, "toolkit-" .. name .. ".png")
end

wait_until(function() return on_screen("Toolkit") end, 600, "the toolkit layer")
until_control("PanelState", "demoPanel", "2", "the panel in place")
wait(30, "half a second of the panel in place before the first picture")
shot("start")

-- The buttons: a click on Ok; the locked one pressed in vain, then Enter, which both take.
press("Toolkit", "okButton")
wait(6, "the click on Ok taken")
press("Toolkit", "lockedButton")
wait(6, "the press on the locked button taken")
key("Return")
wait(6, "Enter taken by the buttons")

-- The edit box takes the text and the backspace.
type("Ab")
until_control("EditText", "playerName", "Ab", "the typed text")
key("BackSpace")
until_control("EditText", "playerName", "A", "the text after the backspace")

-- The slider's thumb dragged from the middle well past the right end.
mouse_down(700, 238)
wait(9, "the thumb held before the drag")
move(760, 238)
move(840, 238)
mouse_up(840, 238)
until_control("SliderValue", "volume", "1.00", "the slider at its end")

-- The list: its right arrow, the wheel down and up over it.
-- (Where press finds the list's arrows: the left one inactive at the list's start.)
expect_controls({{"Toolkit", "shelfScrollRightButton", inside = {360, 348}},
                 {"Toolkit", "shelfScrollLeftButton", hidden = true}})
press("Toolkit", "shelfScrollRightButton")
until_control("ListIndex", "shelf", "1", "the list a step on")
wheel(240, 348, -1)
until_control("ListIndex", "shelf", "2", "the list turned by the wheel")
wheel(240, 348, 1)
until_control("ListIndex", "shelf", "1", "the list turned back by the wheel")
-- Dragging the items two steps to the left and letting go slowly lands on the nearest item.
mouse_down(300, 348)
wait(9, "the items held before the drag")
move(280, 348)
move(220, 348)
move(160, 348)
wait(18, "the dragged items resting before the slow release")
mouse_up(160, 348)
until_control("ListIndex", "shelf", "3", "the list dragged on")

-- The strip's first item taken and dropped behind the second.
mouse_down(710, 348)
wait(18, "the item held until the strip takes it")
until_control("InsertGap", "strip", "0", "the gap where the item was taken")
move(760, 348)
move(800, 348)
wait(18, "the taken item resting behind the second")
until_control("InsertGap", "strip", "1", "the gap behind the second item")
mouse_up(800, 348)
until_control("InsertGap", "strip", "-5", "the item dropped")
expect_eq(control("InsertSlots", "strip"), "2", "the strip's slots")

-- The switch group's second button, hovered, then clicked.
-- (The first switch is selected: it takes no press.)
expect_controls({{"Toolkit", "mode2", inside = {540, 498}}, {"Toolkit", "mode1", hidden = true}})
hover_press("Toolkit", "mode2", 12)
wait(6, "the click on the switch taken")

-- The popup of the popup file: its check box, then Enter on its "Ok". While it stands, the hand
-- button takes no press.
expect_controls({{"Toolkit", "openPopup", inside = {900, 68}}})
press("Toolkit", "openPopup")
wait_popup("DemoPopup")
expect_controls({{"Toolkit", "openPopup", hidden = true}})
wait(18, "the popup standing before its picture")
shot("popup")
press("Toolkit", "DemoMusicCheck")
wait(6, "the check box's click taken")
key("Return")
wait_popup_closed("DemoPopup")
wait(30, "half a second after the popup closed")

-- Again, closed by a click outside it.
press("Toolkit", "openPopup")
wait_popup("DemoPopup")
wait(18, "the popup standing before the click outside it")
click(950, 468) -- a point outside the popup
wait_popup_closed("DemoPopup")
wait(30, "half a second after the popup closed")

-- The name popup refuses an empty name, the click outside and a path separator.
press("Toolkit", "openPopup")
wait_popup("NewPlayerNamePopup")
wait(18, "the name popup standing before Enter")
key("Return")
wait(6, "Enter on the empty name refused")
expect_eq(popup(), "NewPlayerNamePopup", "the name popup after Enter on an empty name")
click(950, 468) -- a point outside the popup
wait(18, "the click outside refused")
expect_eq(popup(), "NewPlayerNamePopup", "the name popup after a click outside")
type("Zed/")
local typed = wait_until(function() local shown = control("EditText", "playerName") return shown == "AZed", shown end,
                         17, "the name in the box without its separator")
wait(18 - typed, "the rest of the typed name's frames before its picture")
shot("name")
key("Return")
wait_popup_closed("NewPlayerNamePopup")
wait(30, "half a second after the name popup closed")

-- The money counter and the panel's disappearance, then the help screen closed by F1.
press("Toolkit", "openPopup")
wait_until(function() return control("MoneyFinished") == "true" and control("PanelState", "demoPanel"):find(" gone"),
           control("PanelState", "demoPanel") end, 600, "the money counted and the panel gone")
wait(6, "the panel gone before its picture")
shot("gone")
press("Toolkit", "openPopup")
wait_until(function() return on_screen("HelpLayer") end, 300, "the help screen")
wait(30, "the help screen in place before its picture")
shot("help")
-- What the controls reported, each on a line after the one before; the name popup answered once
-- only (an empty name, a click outside it and a typed separator leave no reply).
expect_logged_in_order({
    "toolkit layer pushed: true", "panel demoPanel state 1", "panel demoPanel state 2", "message okButton over",
    "message okButton down", "message okButton press", "message okButton up", "message lockedButton inactive_down",
    "message okButton press", "message okButton up", "message lockedButton press", "message lockedButton up",
    "edit box playerName text [A]", "edit box playerName text [Ab]", "edit box playerName text [A]",
    "slider volume value 1.00", "message shelfScrollRightButton down", "list shelf index 1", "list shelf index 2",
    "list shelf index 1", "list shelf index 3", "insertable list strip took an item",
    "insertable list strip gap 0", "insertable list strip gap 1", "insertable list strip dropped an item; slots 2",
    "insertable list strip gap -5", "message mode2", "message mode2", "message mode2", "message openPopup down",
    "message openPopup press", "message openPopup up", "popup on screen DemoPopup", "message DemoMusicCheck down",
    "message DemoMusicCheck up", "message SwitchCheckbox MusicOn", "message DemoPopupOk press",
    "message DemoPopupOk up", "controls received Close DemoPopup result Ok", "popup closed DemoPopup result Ok",
    "controls received Close DemoPopup result Cancel", "popup closed DemoPopup result Cancel",
    "popup on screen NewPlayerNamePopup", "message NewPlayerNamePopupOk up", "edit box playerName text [AZed]",
    "controls received Close NewPlayerNamePopup result Ok", "popup closed NewPlayerNamePopup result Ok name [Zed]",
    "money counter letters 4", "panel demoPanel state 3", "panel demoPanel disappearance finished",
    "money counter finished after 1.7", "help shown"
})
local _, replies = logged("popup closed NewPlayerNamePopup")
expect_eq(replies, 1, "the name popup's replies")
key_ends_game("F1")
