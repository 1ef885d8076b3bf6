-- frames: 12000
-- The level editor in developer mode (play-faults-editor.data.cmake), for a player with two levels
-- behind (play-faults-editor.setup.cmake): F2 opens the editor, Shift and a click select the
-- scenery, F6 its group editor (the wheel over its lists, a double click, the edit list of an
-- object's names with a row added and dropped and "Save") and F7 its names editor, each closed by
-- its "Save and exit"; F8 goes to designer mode, "/" twice plays the level before, F8 back to the
-- editor, each level it names loaded; the game quit with the editor on, which lets go of developer
-- mode before the save (play-faults-editor.then/then.lua reads the save the exit wrote). Each picture
-- against its reference, every fourth pixel.
local steps = assert(loadfile(scenario_file("../scenario-steps/play-faults.lua")))()
local function layer_opens(layer)
    wait_until(function() return on_screen(layer) end, 120, "the layer " .. layer)
end
local function layer_closes(layer)
    wait_until(function() return not on_screen(layer) end, 120, "the layer " .. layer .. " closed")
end

start_new_player()
steps.enter_level()
wait(60, "the level's first second before F2")
key("F2")
wait_until(function() return ispy_play().editor end, 120, "the editor")
wait(60, "the editor's panels in place before the picture")
expect_shot("editor-f2", "play-faults-editor-f2.png")
-- Shift and a click on the sand below the things: the scenery there is selected.
key_down("Left Shift")
click(512, 700)
key_up("Left Shift")
wait_until(function() return ispy_play().selected ~= -1, ispy_play().selected end, 60, "the scenery selected")
wait(40, "the scenery's selection outlined before F6")

-- F6: the group editor; its "Save and exit" saves the groups and closes it.
key("F6")
layer_opens("EditGroup")
wait(60, "the group editor in place before its picture")
expect_shot("group-editor", "play-faults-group-editor.png")
-- The wheel over the group and pair lists, a double click in the group list.
for _, at in ipairs({{400, 568}, {550, 308}}) do
    wheel(at[1], at[2], -1)
    wait(18, "the list turned by the wheel's notch")
    wheel(at[1], at[2], 1)
    wait(18, "the list turned back by the wheel's notch")
end
-- (A point of the row's text: the double click puts the caret there.)
double_click(400, 478)
wait(40, "the double click taken by the group list")
-- A double click on the second object of the list on the left (the first after the scene) opens
-- the edit list of its names, hanging from the mouse: its first row is clicked and double
-- clicked, "+" adds an empty row after it and "-" drops that row again, and "Save" gives the names
-- back as they were. The double clicks stay at their points: the edit list hangs from where the
-- first one was, the second puts the caret at its point of the row's text.
double_click(100, 298)
layer_opens("Combobox2")
wait(40, "the edit list hanging from the mouse before its first row is clicked")
press("Combobox2", "row0")
wait(40, "the click on the edit list's first row taken")
double_click(150, 308)
wait(40, "the double click on the first row taken")
press("Combobox2", "cell_insert")
wait(30, "the empty row \"+\" added before the picture")
expect_shot("edit-list", "play-faults-edit-list.png")
press("Combobox2", "cell_delete")
wait(40, "the row \"-\" dropped before \"Save\"")
press("Combobox2", "combo_save")
layer_closes("Combobox2")
wait(30, "the edit list gone, the group editor standing")
expect(on_screen("EditGroup"), "the edit list's Save closed the group editor too")
press("EditGroup", "cell_save_exit")
layer_closes("EditGroup")
wait(60, "the group editor gone before F7")

-- F7: the names editor; the wheel and a double click over its lists, then its "Save and exit"
-- saves the names and the level and closes it.
key("F7")
layer_opens("Localization")
wait(60, "the names editor in place before its picture")
expect_shot("names-editor", "play-faults-names-editor.png")
wheel(150, 268, -1)
wait(18, "the names list turned by the wheel's notch")
wheel(150, 268, 1)
wait(18, "the names list turned back by the wheel's notch")
-- (A point of the row's text: the double click puts the caret there.)
double_click(150, 268)
wait(40, "the double click taken by the names list")
press("Localization", "cell_save_exit")
layer_closes("Localization")
wait(60, "the names editor gone before F8")

-- F8: designer mode from the editor, its level loaded and played.
-- The editor's layers and lists in the log, in their order.
local line = expect_logged_in_order({"ISpy Editor: editing level (current)", "ISpy Editor: scenery ",
    "ISpy Editor: layer EditGroup opens", "ISpy Editor: layer Combobox2 opens",
    "ISpy Editor: the edit list takes a double click on row 0", "ISpy Editor: the list Edit this list: takes an empty row 1",
    "ISpy Editor: the list Edit this list: drops row 1", "ISpy Editor: layer Combobox2 closes",
    "ISpy Editor: layer EditGroup closes", "ISpy Editor: layer Localization opens",
    "ISpy Editor: the names editor's wheel -1: names at 30", "ISpy Editor: the names editor takes a double click at",
    "ISpy Editor: layer Localization closes"})
key("F8")
wait_until(function() local p = ispy_play() return not p.editor and p.designer ~= -1, p.designer end, 300,
           "designer mode")
line = expect_logged_in_order({"ISpy: F8, designer mode from the editor"}, line)
wait_until(function() local s = ispy() return s.items > 0 and not s.over, s.level end, 600, "the designer level")
wait(60, "the designer level's first second before its picture")
expect_shot("designer-f8", "play-faults-designer-f8.png")
-- "/" plays the level before, twice: from the pool's first level it goes round to its last.
for times = 1, 2 do
    local before, level = ispy_play().designer, ispy().level
    type("/")
    wait_until(function() return ispy_play().designer ~= before, ispy_play().designer end, 120,
               "designer mode's level before, " .. times)
    local now = ispy_play().designer
    log("designer mode went from level " .. before .. " (" .. level .. ") to " .. now)
    -- One level back round the pool: from its first level to its last.
    expect(now == before - 1 or (before == 0 and now > 0), "\"/\" went from level " .. before .. " to " .. now)
    wait_until(function() local s = ispy() return s.items > 0 and not s.over, s.level end, 600,
               "the designer level " .. times)
    -- The level it names is the one loaded next.
    line = expect_logged_in_order({"ISpy: designer mode goes on to level " .. now .. " of ", "Level: " .. ispy().level}, line)
    wait(30, "half a second of the designer level before the next \"/\"")
end
key("F8")
wait_until(function() return ispy_play().editor end, 300, "the editor again")
expect_eq(logged_count("ISpy: designer mode goes on to level "), 2, "the times designer mode went on")
expect_logged_in_order({"ISpy: F8, from designer mode back to the editor"}, line)
wait(90, "the editor's panels in place again before the picture")
expect_shot("editor-f8", "play-faults-editor-f8.png")
-- Quit with the editor on: its hold on developer mode is let go before the save.
key_ends_game()
