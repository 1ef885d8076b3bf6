-- frames: 9000
-- The fish's developer displays on the demo data in developer mode (developer.data.cmake): in the
-- tank, the key B held shows every fish's model box and size, the key X held the path's vectors
-- and the model's shifts; shots while each is held and after both are let go. Control+P poses a
-- fish, whose anchors the pose keys set from the pointer. The developer editor (key G) outlines the
-- decoration clicked. Then food is poured and J held shows the flakes as models, K with it tints
-- them. developer.check.cmake reads the log and the shots. Points are the window's pixels, rows
-- from the top.
start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120)
move(40, 68)
key_down("b")
wait(18)
screenshot("shots/box.png")
key_up("b")
key_down("x")
wait(18)
screenshot("shots/vectors.png")
key_up("x")
wait(30)
screenshot("shots/plain.png")

-- The developer pose: Control+P pressed and let go at the middle poses the fish nearest the
-- pointer side on at the middle of the view; Home held moves it away along the view line, End
-- back; E, T, M and B held with the pointer 100 right of and 100 above the middle set the eyes,
-- throat, mouth and balloon shifts to (0, 5, 5); X held shows them, Control+P again lets the fish
-- swim on.
move(512, 384)
key_down("Left Ctrl")
key_down("p")
wait(18)
key_up("p")
key_up("Left Ctrl")
wait(30)
screenshot("shots/pose.png")
key_down("Home")
wait(36)
key_up("Home")
wait(6)
key_down("End")
wait(36)
key_up("End")
wait(6)
move(612, 283)
for _, shift in ipairs({"e", "t", "m", "b"}) do
    key_down(shift)
    wait(18)
    key_up(shift)
    wait(6)
end
key_down("x")
wait(30)
screenshot("shots/pose-shifts.png")
key_up("x")
key_down("Left Ctrl")
key_down("p")
wait(18)
key_up("p")
key_up("Left Ctrl")
wait(6)
move(40, 68)

-- The developer editor (key G): a click on the rock selects it, which outlines it in red.
wait(18)
type("g")
wait(6)
click(267, 608)
wait(6)
move(40, 68)
wait(24)
screenshot("shots/editor-frame.png")
type("g")
wait(6)

-- Food poured from the food button, then J held (the flakes as models) and K with it (tinted).
click(160, 712)
wait(30)
click(520, 208)
wait(6)
move(40, 68)
key_down("j")
wait(18)
screenshot("shots/food-models.png")
key_down("k")
wait(24)
screenshot("shots/food-tinted.png")
key_up("k")
key_up("j")

expect_game_end(600)
key("alt+F4")
wait(600)
