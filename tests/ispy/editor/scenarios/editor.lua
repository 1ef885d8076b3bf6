-- frames: 5000
-- The hidden-object level editor on the demo data in developer mode (editor.data.cmake): the first
-- level opened from the toolkit menu, F2 switches the editor on. In the level chooser the wreck:
-- its swinging lamp picked with Page Up and given a new swing point by a Ctrl+click with "Centre"
-- on (nothing of the wreck is saved). Then the harbour: its anchor selected, stepped right and
-- back with the arrow keys, the property window dragged by its title bar, the anchor dragged in
-- move-object mode, renamed Mooring in the window (copied and pasted back through the
-- clipboard), applied and saved; its group picked from the pick list, a copy inserted and the
-- anchor deleted (each confirmed and saved, the saved file read after each save). The wheel over
-- the object list and a double click in the name row change nothing saved; F2 again plays the
-- level from the saved file. Pictures: the swing point, the harbour a pulse apart, the applied
-- window, the caret of the double click, each against its reference. The saved level equals the
-- expected file (the anchor's copy renamed Mooring at its dragged place, every picture's tint kept,
-- no empty attribute); editor.then/then.lua sees that "DevMode" does not stay on in the game's save
-- at its exit.
-- The editor's buttons, its level chooser, its question's "Yes" and the property window's rows and
-- "Apply" are pressed by their names (the commands and captions of ISpySettings.xml, the level ids,
-- the rows' names). The editor's own points are the design space's (y up, as its settings and the
-- level file give them): at(x, y) is that point in the window, for places in the level.
local function at(x, y)
    return x, 767 - y
end
local function press_editor(name)
    press("ISpyLayer", name)
end
local function editor()
    local state = ispy_editor()
    expect(state, "the hidden-object screen is gone")
    return state
end
local function until_editor(condition, limit, what)
    wait_until(function()
        local state = ispy_editor()
        return state and condition(state), state and (state.level .. ", " .. state.selected_id)
    end, limit, what)
end
local function object(id)
    for index, entry in ipairs(editor().objects) do
        if entry.id == id then return entry, index - 1 end
    end
end

-- The level file as the editor saves it into the data copy (the game runs in its data folder):
-- its scene objects and the anchor's sprites.
local level_file = "ISpy/Levels/harbour.xml"
local function saved_level()
    local objects, anchors, text = 0, 0, {}
    local file = assert(io.open(level_file, "r"))
    for line in file:lines() do
        if line:match("^%s*<Sprite[ >]") or line:match("^%s*<Fish[ >]") then objects = objects + 1 end
        if line:find('<Sprite id="Level_Harbour_Anchor"', 1, true) then anchors = anchors + 1 end
        text[#text + 1] = line
    end
    file:close()
    return objects, anchors, table.concat(text, "\n")
end
local function save(objects, anchors)
    press_editor("SaveLevel")
    local count, copies = saved_level()
    expect_eq(count, objects, "the objects of the saved level")
    expect_eq(copies, anchors, "the anchors of the saved level")
end
-- Insert and Delete ask first: the question box opens at the pointer, its "Yes" confirms.
local function confirm(cell)
    press_editor(cell)
    until_editor(function(state) return state.question end, 30, "the question box")
    press_editor("Yes")
    until_editor(function(now) return not now.question end, 30, "the question box answered")
end

start_new_player()

-- The toolkit menu's hidden-object button opens the first level, the harbour.
enter_hidden_object_from_tank()
wait_until(function() local s = ispy() return s and s.items > 0, s and s.level end, 1800, "the first level")
expect_eq(ispy().level, "Level_Harbour", "the first level")
local played_objects = #editor().objects
wait(60, "the level's first second before F2")

-- F2: the editor comes on and the level is read again with its elements for editing.
key("F2")
until_editor(function(state) return state.on and #state.objects > 0 and state.selected >= 0 end, 300,
             "the editor on")
wait(60, "a second of the editor before the level chooser")

-- The level chooser in the upper right: its header, then the wreck, the third level.
press_editor("Select level")
press_editor("Level_Wreck")
until_editor(function(state) return state.on and state.level == "Level_Wreck" end, 300, "the wreck in the editor")
local read = wait_until(function() local s = ispy_editor() return s and #s.objects > 0 and s.selected >= 0 end, 19,
                        "the wreck's objects in the editor")
wait(20 - read, "the rest of a third of a second of the wreck in the editor before the property window's button")
-- The property window shows (it stays so for the harbour).
press_editor("show_general_window")
until_editor(function(state) return state.window end, 30, "the property window shown")
-- Page Up selects from the first object round to the last ones: the swinging lamp.
for _ = 1, 6 do
    local before = editor().selected
    key("PageUp")
    until_editor(function(state) return state.selected ~= before end, 30, "Page Up selecting")
    if editor().selected_id == "Level_Wreck_lamp" then break end
end
expect_eq(editor().selected_id, "Level_Wreck_lamp", "the object Page Up selected")
-- "Centre" shows the swing point; a Ctrl+click sets it where the pointer is, and the window's
-- rows follow.
press_editor("cell_effect_center")
until_editor(function(state) return state.centre end, 30, "\"Centre\" on")
local lamp = object("Level_Wreck_lamp")
local before = editor()
expect(before.swing_x, "the lamp has no swing point")
move(at(880, 570))
key_down("Left Ctrl")
click(at(880, 570))
key_up("Left Ctrl")
until_editor(function(state) return state.swing_x ~= before.swing_x or state.swing_y ~= before.swing_y end, 30,
             "the swing point moved")
local swung = editor()
expect_eq(swung.swing_x .. ", " .. swung.swing_y, (880 - lamp.x) .. ", " .. (570 - lamp.y),
          "the swing point from the lamp's place")
expect_eq(tostring(swung.rows.off_x) .. ", " .. tostring(swung.rows.off_y), swung.swing_x .. ", " .. swung.swing_y,
          "the window's swing point rows")
wait(6, "the swing point drawn before its picture")
local shot = expect_shot("editor-swing-point", "editor-swing-point.png")
-- The point itself, drawn where the Ctrl+click set it, at the window's full size.
local px, py = at(880, 570)
expect_picture(crop_picture(shot, "shots/editor-swing-point-lamp.png", px - 60, py - 60, 120, 120),
               "editor-swing-point-lamp.png")
press_editor("cell_effect_center")
until_editor(function(state) return not state.centre end, 30, "\"Centre\" off")

-- Then the harbour, the first level; the property window stays shown.
press_editor("Select level")
press_editor("Level_Harbour")
until_editor(function(state) return state.on and state.level == "Level_Harbour" end, 300,
             "the harbour in the editor")
expect(editor().window, "the property window went with the wreck")
expect_eq(#editor().objects, played_objects, "the harbour's objects in the editor")
wait(60, "a second of the harbour in the editor before its picture")
-- The level in the editor, its backdrop selected and pulsing: two pictures a pulse apart, neither
-- showing the screen behind the level through it; the two differ.
expect_shot("editor-harbour", "editor-harbour.png")
wait(24, "half a pulse of the selected backdrop between the two pictures")
expect_shot("editor-harbour-pulse", "editor-harbour-pulse.png")
local pulse = pixels_apart("shots/editor-harbour.png", "shots/editor-harbour-pulse.png")
expect(pulse > 10000, "the selected backdrop does not pulse: the pictures a pulse apart differ in " .. pulse .. " pixels")

-- The anchor selected by a click on it in the level.
click(at(170, 560))
until_editor(function(state) return state.selected_id == "Level_Harbour_Anchor" end, 30, "the anchor selected")
local anchor, anchor_index = object("Level_Harbour_Anchor")
expect_eq(anchor.x .. ", " .. anchor.y, "170, 560", "the anchor's place in the file")
-- With the scene's focus an arrow key held steps the anchor by a pixel at once, then a pixel every
-- 15 frames, and the window's rows follow; Left is held until the anchor is back where it was.
local function anchor_x()
    return object("Level_Harbour_Anchor").x
end
key_down("Right")
wait_until(function() return anchor_x() == 171, anchor_x() end, 5, "the first step right")
local stepped = frame()
wait_until(function() return anchor_x() == 172, anchor_x() end, 20, "the second step right")
expect_eq(frame() - stepped, 15, "the frames between two steps")
key_up("Right")
expect_eq(editor().rows.x, "172", "the window's x row after the steps")
key_down("Left")
wait_until(function() return anchor_x() == 170, anchor_x() end, 40, "the anchor stepped back")
key_up("Left")
wait(30, "half a second after the keys were let go: no step more")
expect_eq(anchor_x(), 170, "the anchor's x after the keys were let go")
expect_eq(editor().rows.x, "170", "the window's x row after the steps back")

-- The property window dragged by its title bar (13 above its origin) until its origin is at
-- y 400. A window that would hang below the screen is lifted whole onto it first; it starts at
-- y 100.
local window = editor()
expect(window.window_y < 767 - 100, "the window was not lifted onto the screen: origin at row " .. window.window_y)
local _, to_y = at(250, 413)
drag_path({250, window.window_y - 13, 250, math.floor((window.window_y - 13 + to_y) / 2), 250, to_y})
local dragged = editor()
expect_eq(dragged.window_x .. ", " .. dragged.window_y, window.window_x .. ", " .. (767 - 400),
          "the window's origin after the drag")

-- Move-object mode: a left drag moves the selected object, the window shows its new place.
press_editor("move_object")
until_editor(function(state) return state.move_mode end, 30, "move-object mode on")
local sx, sy = at(170, 560)
local ax, ay = at(190, 550)
local bx, by = at(210, 530)
local ex, ey = at(230, 520)
drag_path({sx, sy, ax, ay, bx, by, ex, ey}, 5)
anchor = object("Level_Harbour_Anchor")
expect_eq(anchor.x .. ", " .. anchor.y, "230, 520", "the anchor's place after the drag")
expect_eq(editor().rows.x .. ", " .. editor().rows.y, "230, 520", "the window's place rows after the drag")
press_editor("move_object")
until_editor(function(state) return not state.move_mode end, 30, "move-object mode off")

-- The name row (the window's second) is typed over and committed. The caret starts at the front,
-- so Delete clears it.
press_editor("name")
for _ = 1, 6 do key("Delete") end
type("Mooring")
key("Return")
expect_eq(editor().rows.name, "Mooring", "the name row after Return")
-- The committed name is copied (Ctrl+C) and pasted back (Ctrl+V) through the clipboard.
key_down("Left Ctrl")
key("c")
key("v")
key_up("Left Ctrl")
expect_eq(editor().rows.name, "Mooring", "the name row after the paste")
-- Apply (under the rows), then Save: the file holds the anchor as Mooring at its new place.
press_editor("Apply")
until_editor(function(state) return object("Level_Harbour_Anchor").name == "Mooring" end, 30,
             "the anchor applied as Mooring")
wait(6, "the applied window drawn before its picture")
local applied = screenshot("shots/editor-applied.png")
expect_picture(crop_picture(applied, "shots/editor-applied-window.png", dragged.window_x - 10, dragged.window_y - 30,
                            330, 330), "editor-applied-window.png")
local objects, anchors, text = saved_level()
save(objects, anchors)
_, _, text = saved_level()
expect(text:find('<Sprite id="Level_Harbour_Anchor" name="Mooring" texture="Level_Harbour_Anchor" x="230" y="520" '
                 .. 'color="#F8E8F0">', 1, true), "the saved anchor: " .. (text:match('<Sprite id="Level_Harbour_Anchor"[^\n]*') or "none"))

-- The group row (the window's sixth) opens the pick list of the level's groups at the pointer,
-- beside the window; the harbour has none, so its one entry (its first row) is the empty one, and
-- picking it leaves the row (and the saved file) as it was.
local group = editor().rows.group
press_editor("group")
wait_until(function() return on_screen("Combobox1") end, 30, "the pick list open")
wait(6, "the pick list drawn before its row is pressed")
press("Combobox1", "row0")
wait_until(function() return not on_screen("Combobox1") end, 30, "the pick list closed")
expect_eq(editor().rows.group, group, "the group row after the pick")

-- Insert: a copy of the anchor goes in before it and the save holds one object more. Delete takes
-- the anchor itself out (the window's object): the copy stays in its place and the save is the
-- level as it was.
confirm("cell_insert")
until_editor(function(state) return #state.objects == played_objects + 1 end, 30, "the copy inserted")
local state = editor()
expect_eq(state.objects[anchor_index + 1].id .. " " .. state.objects[anchor_index + 2].id,
          "Level_Harbour_Anchor Level_Harbour_Anchor", "the copy before the anchor")
expect_eq(state.selected, anchor_index + 1, "the selection after the insert")
save(objects + 1, 2)
confirm("cell_delete")
until_editor(function(now) return #now.objects == played_objects end, 30, "the anchor deleted")
local copy = object("Level_Harbour_Anchor")
expect_eq(copy.x .. ", " .. copy.y .. " " .. copy.name, "230, 520 Mooring", "the copy left in the anchor's place")
save(objects, 1)
local saved_text = select(3, saved_level())

-- The wheel over the object list steps the selection down and back; a double click in the
-- property window's name row puts the caret at the pointer, inside the word (a point of the row's
-- text, raw). Neither changes the
-- saved file.
local selected = editor().selected
local lx, ly = at(100, 200)
wheel(lx, ly, -2)
until_editor(function(now) return now.selected == selected + 2 end, 30, "the wheel stepping the selection down")
wheel(lx, ly, 2)
until_editor(function(now) return now.selected == selected end, 30, "the wheel stepping the selection back")
double_click(dragged.window_x + 115, dragged.window_y + 30)
wait(6, "the caret drawn at the double click before its picture")
local caret = screenshot("shots/editor-caret.png")
expect_picture(crop_picture(caret, "shots/editor-caret-name.png", dragged.window_x - 10, dragged.window_y + 15,
                            330, 30), "editor-caret-name.png")
expect_eq(select(3, saved_level()), saved_text, "the saved level after the wheel and the double click")

-- F2 again: the editor goes off and the level starts in play from the saved file, the anchor's
-- copy where it was dragged.
key("F2")
wait_until(function()
    local s, e = ispy(), ispy_editor()
    return s and e and not e.on and s.items == 10 and s.level == "Level_Harbour", s and s.level
end, 600, "the saved level in play")
copy = object("Level_Harbour_Anchor")
expect_eq(copy.x .. ", " .. copy.y, "230, 520", "the anchor's place in play")

-- The editor's course in the log: the wreck's swing point, the harbour's anchor stepped, moved,
-- renamed, applied and saved, the pick list, the insert and the delete; three saves, after the
-- last of them the level read again in play.
expect_logged_in_order({"ISpy Editor: editing level (current)", "ISpy Editor: editing level Level_Wreck",
    "selected (Level_Wreck_lamp)", "ISpy Editor command: cell_effect_center", "ISpy Editor: the swing point moves to ",
    "ISpy Editor: editing level Level_Harbour", "ISpy Editor: the selection steps by 1, 0",
    "ISpy Editor: the selection steps by -1, 0", "ISpy Editor command: move_object",
    "ISpy Editor: the row name copies its value", "ISpy Editor: the row name pastes: Mooring",
    "ISpy Editor command: ApplyChange Level_Harbour_Anchor", "ISpy Editor: level saved: ISpy/Levels/harbour.xml",
    "ISpy Editor: layer Combobox1 opens", "ISpy Editor: the combo box picks row 0 for group: ",
    "ISpy Editor: layer Combobox1 closes", "ISpy Editor command: InsertObject",
    "ISpy Editor: object 1 inserted, a copy of Level_Harbour_Anchor", "ISpy Editor command: DeleteObject",
    "ISpy Editor: object 2 (Level_Harbour_Anchor) deleted"})
expect_eq(logged_count("ISpy Editor: level saved: ISpy/Levels/harbour.xml"), 3, "the harbour's saves")
local last_save = logged("ISpy Editor: level saved: ISpy/Levels/harbour.xml", 0)
for _ = 2, 3 do last_save = logged("ISpy Editor: level saved: ISpy/Levels/harbour.xml", last_save) end
expect(logged("Items on level: 10", last_save), "the saved level did not load in play")
-- The saved level: no empty attribute, every picture's tint as the expected file's, and the
-- expected file byte for byte.
local saved = select(3, saved_level())
expect(not saved:find('[%w_]+=""'), "the saved level holds an empty attribute: " .. tostring(saved:match('[%w_]+=""')))
local expected_file = assert(io.open(scenario_file("../../../fixtures/ispy/editor/harbour-edited.xml"), "rb"))
local expected_level = expected_file:read("*a")
expected_file:close()
local function tints(text)
    local found = {}
    for tint in text:gmatch('color="#[0-9A-F]+"') do found[#found + 1] = tint end
    return table.concat(found, " ")
end
expect_eq(tints(saved), tints(expected_level), "the saved level's tints")
local saved_file = assert(io.open(level_file, "rb"))
local saved_bytes = saved_file:read("*a")
saved_file:close()
expect(saved_bytes == expected_level, "the saved level differs from harbour-edited.xml:\n" .. saved_bytes)
wait(60, "a second of the saved level in play before the quit")
key_ends_game()
