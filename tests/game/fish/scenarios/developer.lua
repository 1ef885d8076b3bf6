-- frames: 9000
-- The fish's developer displays on the demo data in developer mode (developer.data.cmake): in the
-- tank, the key B held shows every fish's model box and size, the key X held the path's vectors
-- and the model's shifts; shots while each is held and after both are let go. Control+P poses a
-- fish, whose anchors the pose keys set from the pointer. The developer editor (key G) outlines the
-- decoration clicked. Then food is poured and J held shows the flakes as models, K with it tints
-- them. Each display is asked of the log's developer lines and measured on the shots. Points are
-- the window's pixels, rows from the top.
-- The share, in thousandths, of a part of a shot whose channels lie in the ranges.
local function share(shot, x, y, width, height, ranges)
    return range_share("shots/" .. shot .. ".png", x, y, width, height, table.unpack(ranges))
end
local CYAN = {0, 38, 217, 255, 217, 255}
local GREEN = {0, 152, 154, 255, 0, 101}
local RED = {217, 255, 0, 38, 0, 38}
start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120, "the name question shrinking away")
move(40, 68)
key_down("b")
wait(18, "B held: the model boxes drawn before the picture")
screenshot("shots/box.png")
key_up("b")
key_down("x")
wait(18, "X held: the vectors drawn before the picture")
screenshot("shots/vectors.png")
key_up("x")
wait(30, "both keys let go: the displays gone before the picture")
screenshot("shots/plain.png")
expect(logged("Fish: developer box of"), "B held told no model box")
expect(logged("Fish: developer vectors of"), "X held told no vectors")
-- The boxes' cyan in the water (the tank's own colours hold no pure cyan); the shifts' green text at
-- the right edge, rows 150 to 250 of the window, left of the buttons.
local boxed, unboxed = share("box", 0, 90, 900, 560, CYAN), share("plain", 0, 90, 900, 560, CYAN)
expect(boxed > 0 and unboxed == 0, "the model boxes do not follow the key B: " .. boxed .. " thousandths held, "
       .. unboxed .. " let go")
local printed, unprinted = share("vectors", 720, 150, 200, 100, GREEN), share("plain", 720, 150, 200, 100, GREEN)
expect(printed > unprinted, "the model shifts do not follow the key X: " .. printed .. " thousandths held, " .. unprinted
       .. " let go")

-- The developer pose: Control+P pressed and let go at the middle poses the fish nearest the
-- pointer side on at the middle of the view; Home held moves it away along the view line, End
-- back; E, T, M and B held with the pointer 100 right of and 100 above the middle set the eyes,
-- throat, mouth and balloon shifts to (0, 5, 5); X held shows them, Control+P again lets the fish
-- swim on.
move(512, 384)
key_down("Left Ctrl")
key_down("p")
wait(18, "Control+P held")
key_up("p")
key_up("Left Ctrl")
wait(30, "the posed fish side on at the middle before the picture")
screenshot("shots/pose.png")
expect(logged("Fish: developer pose of"), "Control+P posed no fish")
local posed = logged("Fish: developer pose of")
key_down("Home")
wait(36, "Home held: the posed fish moving away")
key_up("Home")
wait(6, "Home let go")
key_down("End")
wait(36, "End held: the posed fish coming back")
key_up("End")
wait(6, "End let go")
-- Home held moves the posed fish away from the eye, End brings it back: the second depth is below
-- the first.
local away = logged("Fish: developer depth of ", posed)
local back = away and logged("Fish: developer depth of ", away)
expect(back, "the pose keys Home and End told fewer than two depths")
local first = tonumber(log_line(away):match("(%-?%d+)$"))
local second = tonumber(log_line(back):match("(%-?%d+)$"))
expect(second < first, "End did not bring the posed fish nearer: depth " .. first .. " after Home, " .. second
       .. " after End")
move(612, 283)
for _, shift in ipairs({"e", "t", "m", "b"}) do
    key_down(shift)
    wait(18, "the key " .. shift .. " held: its shift set from the pointer")
    key_up(shift)
    wait(6, "the key " .. shift .. " let go")
end
key_down("x")
wait(30, "X held: the shifts drawn before the picture")
screenshot("shots/pose-shifts.png")
key_up("x")
for _, shift in ipairs({"EyesShift", "ThroatShift", "MouthShift", "BalloonShift"}) do
    expect(logged(shift .. " = (0.0, 5.0, 5.0)"), shift .. " not set to (0.0, 5.0, 5.0)")
end
key_down("Left Ctrl")
key_down("p")
wait(18, "Control+P held again")
key_up("p")
key_up("Left Ctrl")
wait(6, "the pose let go")
move(40, 68)
-- The pose taken and let go again.
expect(logged("Fish: developer pose of", posed), "the second Control+P did not let the fish go")

-- The developer editor (key G): a click on the rock selects it, which outlines it in red.
wait(18, "the fish swimming on before the developer editor")
type("g")
wait(6, "the developer editor on before the click")
-- The rock: a decoration in the scene.
click(267, 608)
wait(6, "the click's selection taken")
move(40, 68)
wait(24, "the rock's red outline drawn before the picture")
screenshot("shots/editor-frame.png")
type("g")
wait(6, "the developer editor off")
expect_logged_in_order({"Tank: the developer editor is on", "Tank: the developer editor selects",
                        "Tank: the developer editor is off"})
-- The developer editor's frame: the selected rock (on the floor at the left) outlined in pure red,
-- which the tank's own colours do not hold.
local framed, unframed = share("editor-frame", 120, 520, 300, 160, RED), share("plain", 120, 520, 300, 160, RED)
expect(framed > 3 and unframed == 0, "the developer editor does not outline the selected rock: " .. framed
       .. " thousandths selected, " .. unframed .. " before")

-- Food poured from the food button, then J held (the flakes as models) and K with it (tinted).
press("TankLayer", "FoodPanel")
wait(30, "the food jar in hand before the pour")
-- Poured at a place in the water.
click(520, 208)
wait(6, "the food poured")
move(40, 68)
key_down("j")
wait(18, "J held: the flakes drawn as models before the picture")
screenshot("shots/food-models.png")
key_down("k")
wait(24, "K held with J: the flakes tinted before the picture")
screenshot("shots/food-tinted.png")
key_up("k")
key_up("j")
expect(logged("Food: developer view of a food piece"), "J held told no food piece")

key_ends_game()
