-- frames: 6000
-- Where press and widget_at find the hidden-object level editor's controls (developer mode,
-- drawn-controls-editor.data.cmake) on the first level: each shown one named back at the point a
-- press takes and at the raw point the editor's scenarios clicked, and hidden while the level is
-- played, on another part of the editor (the level chooser shut, the window off, move-object mode)
-- or covered (the question box, the pick list, the group editor, the edit list over it).
local function at(x, y)
    return {x, 767 - y}
end
local function editor()
    return ispy_editor() or {}
end
local function until_editor(condition, what)
    wait_until(function() return condition(editor()) end, 60, what)
end
-- Rows of the level editor's screen: shown ones with their old raw points, or all hidden.
local cells = {{"SaveLevel", at(38, 754)}, {"show_general_window", at(98, 754)}, {"move_object", at(458, 754)},
               {"cell_effect_center", at(278, 754)}, {"cell_insert", at(38, 730)}, {"cell_delete", at(98, 730)},
               {"Select level", at(160, 752)}}
local function editor_rows(hidden, more)
    local rows = {}
    for _, cell in ipairs(cells) do
        rows[#rows + 1] = hidden and {"ISpyLayer", cell[1], hidden = true} or {"ISpyLayer", cell[1], inside = cell[2]}
    end
    for _, row in ipairs(more or {}) do rows[#rows + 1] = row end
    return rows
end
local function window_rows(hidden)
    local state = editor()
    local rows = {}
    for _, row in ipairs({{"Apply", 140, 132}, {"name", 140, 30}, {"group", 140, 110}}) do
        rows[#rows + 1] = hidden and {"ISpyLayer", row[1], hidden = true} or
                          {"ISpyLayer", row[1], inside = {state.window_x + row[2], state.window_y + row[3]}}
    end
    return rows
end
local function layer_opens(layer)
    wait_until(function() return top_layer() == layer end, 120, "the layer " .. layer)
end
local function layer_closes(layer)
    wait_until(function() return not on_screen(layer) end, 120, "the layer " .. layer .. " closed")
end

start_new_player()
enter_hidden_object_from_tank()
wait_until(function() local s = ispy() return s and s.items > 0, s and s.level end, 1800, "the first level")
-- While the level is played the editor takes no press (its cells are not made before F2).
for _, cell in ipairs(cells) do
    local _, _, shown = widget("ISpyLayer", cell[1])
    expect(not shown, cell[1] .. " shown while the level is played")
    local _, name = widget_at(cell[2][1], cell[2][2])
    expect(name ~= cell[1], cell[1] .. " under its point while the level is played")
end

key("F2")
until_editor(function(state) return state.on and #(state.objects or {}) > 0 end, "the editor on")
-- Its cells by their commands and captions; the levels only while the chooser is open, the
-- property window's rows only while it shows.
expect_controls(editor_rows(false, {{"ISpyLayer", "Save", answer = "SaveLevel"},
    {"ISpyLayer", "Window", answer = "show_general_window"}, {"ISpyLayer", "Insert", answer = "cell_insert"},
    {"ISpyLayer", "Level_Harbour", hidden = true}, {"ISpyLayer", "Level_Wreck", hidden = true}}))
expect_controls(window_rows(true))
press("ISpyLayer", "Select level")
until_editor(function() return select(3, widget("ISpyLayer", "Level_Wreck")) end, "the level chooser open")
expect_controls({{"ISpyLayer", "Level_Harbour"}, {"ISpyLayer", "Level_Wreck"}})
press("ISpyLayer", "Select level")
until_editor(function() return not select(3, widget("ISpyLayer", "Level_Wreck")) end, "the level chooser shut")
expect_controls({{"ISpyLayer", "Level_Harbour", hidden = true}, {"ISpyLayer", "Level_Wreck", hidden = true}})

press("ISpyLayer", "show_general_window")
until_editor(function(state) return state.window end, "the property window shown")
expect_controls(window_rows(false))
-- Move-object mode takes every press on the window for the drag.
press("ISpyLayer", "move_object")
until_editor(function(state) return state.move_mode end, "move-object mode on")
expect_controls(window_rows(true))
press("ISpyLayer", "move_object")
until_editor(function(state) return not state.move_mode end, "move-object mode off")
expect_controls(window_rows(false))

-- The question of an insert takes every press: only its Yes and Cancel are shown.
press("ISpyLayer", "cell_insert")
until_editor(function(state) return state.question end, "the question box")
local state = editor()
expect_controls(editor_rows(true, window_rows(true)))
expect_controls({{"ISpyLayer", "Yes", inside = {state.yes_x, state.yes_y}}, {"ISpyLayer", "Cancel"}})
press("ISpyLayer", "Cancel")
until_editor(function(now) return not now.question end, "the question box answered")
expect_eq(#editor().objects, #state.objects, "the objects after the question's Cancel")
expect_controls(editor_rows(false, {{"ISpyLayer", "Yes", hidden = true}, {"ISpyLayer", "Cancel", hidden = true}}))

-- The group row's pick list over the editor: its rows, the editor's covered.
press("ISpyLayer", "group")
layer_opens("Combobox1")
expect_controls(editor_rows(true, {{"Combobox1", "row0"}}))
press("Combobox1", "row0")
layer_closes("Combobox1")
expect_controls(editor_rows(false))

-- F6: the group editor's cells by their commands and captions, the editor's covered; then the
-- edit list of an object's names over it (opened by a double click on the list's second object),
-- its Save, Cancel, + and - and its first row at the raw points of the level editor faults
-- scenario, the group editor's cells covered.
key("F6")
layer_opens("EditGroup")
expect_controls(editor_rows(true, {{"EditGroup", "cell_save_exit", inside = {860, 56}},
    {"EditGroup", "Save and exit", answer = "cell_save_exit"}, {"EditGroup", "cell_insert_pair"},
    {"EditGroup", "Pair -", answer = "cell_delete_pair"}}))
double_click(100, 298)
layer_opens("Combobox2")
expect_controls({{"Combobox2", "combo_save", inside = {270, 218}}, {"Combobox2", "Cancel", answer = "combo_cancel"},
    {"Combobox2", "cell_insert", inside = {254, 288}}, {"Combobox2", "-", answer = "cell_delete", inside = {284, 288}},
    {"Combobox2", "row0", inside = {150, 308}}, {"EditGroup", "cell_save_exit", hidden = true}})
press("Combobox2", "combo_save")
layer_closes("Combobox2")
wait_until(function() return top_layer() == "EditGroup" end, 60, "the group editor on top again")
expect_controls({{"EditGroup", "cell_save_exit", inside = {860, 56}}})
press("EditGroup", "cell_save_exit")
layer_closes("EditGroup")

-- F7: the names editor's cells.
key("F7")
layer_opens("Localization")
expect_controls(editor_rows(true, {{"Localization", "cell_save_exit", inside = {920, 18}},
    {"Localization", "Save cell", answer = "Save Cell"}}))
press("Localization", "cell_save_exit")
layer_closes("Localization")
wait_until(function() return top_layer() == "ISpyLayer" end, 60, "the editor on top again")
expect_controls(editor_rows(false))
pass()
