-- frames: 8000
-- gallery: ^5[3-5]- 3
-- The gallery's level editor, pictures 53 to 55, in developer mode (gallery-editor.data.cmake):
-- the first hidden-object level opened from the tank, F2 its level editor, F6 the editor's group
-- editor (closed by its "Save and exit"), F8 designer mode from the editor. Each picture is
-- compared with its picture in docs/gallery/ (the driver gathers them, its "-- gallery:" line); no
-- ERROR line on the way. Points are the window's pixels, rows from the top.
local gallery = assert(loadfile(scenario_file("../scenario-steps/gallery.lua")))()
start_new_player()
wait(60, "a second of the new player's tank before the toolkit menu")
local level = gallery.enter_level("the first level")
wait(60, "a second of the level before its editor")

local function editing()
    local editor = ispy_editor()
    return editor and editor.on
end
expect(not editing(), "the level editor is on before F2")
key("F2")
wait_until(editing, 120, "the level editor (F2)")
wait(90, "a second and a half of the level editor before its picture")
gallery.picture("53-level-editor")

key("F6")
wait_until(function() return on_screen("EditGroup") end, 120, "the group editor (F6)")
wait(72, "the group editor coming up before its picture")
gallery.picture("54-group-editor")
press("EditGroup", "cell_save_exit")
wait_until(function() return not on_screen("EditGroup") end, 120, "the group editor closed by its Save and exit")
wait(60, "a second of the level editor after the group editor")

-- F8: designer mode (mode 6) leaves the editor and loads a level of its own.
key("F8")
wait_until(function() local s = ispy() return s and s.mode == 6 and s.items > 0 and not editing(), s and s.mode end,
           600, "designer mode (F8)")
wait(90, "a second and a half of designer mode before its picture")
gallery.picture("55-designer-mode")
log("designer mode after " .. level.level)
expect_no_errors()
pass()
