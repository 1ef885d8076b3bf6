-- frames: 9000
-- A decoration's own event on the demo data in developer mode (decoration-events.data.cmake): a
-- click on the fan shell starts its event "Shine", whose state adds a pearly glow and sparkles over
-- it (shots while it shines). Then the developer editor saves the shell with its top edge lowered,
-- its fish point raised and the fish's direction there turned, reads it again, and saves the weed
-- with a taller sway mesh; last, Shift+C takes the decorations out of the tank.
-- decoration-events.check.cmake reads the log, the shots, the data copy's decorations file and the
-- save. Points are the window's pixels, rows from the top.
start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120)

-- The shell clicked where its picture is opaque; shots while it shines.
move(40, 68)
wait(18)
screenshot("shots/before.png")
click(454, 558)
move(40, 68)
for i = 1, 8 do
    wait(6)
    screenshot("shots/shine-" .. i .. ".png")
end

-- The developer editor (the key g): the shell, clicked again, is selected; End held with the up
-- arrow lowers its top edge, 6 with the up arrow raises its fish point and 7 with the left arrow
-- turns the fish's direction there; the editor's save writes the shell into the decorations file,
-- and its reset reads the shell again from there.
local function hold(first, second, frames)
    key_down(first)
    key_down(second)
    wait(frames)
    key_up(second)
    key_up(first)
    wait(12)
end
type("g")
wait(6)
click(454, 558)
wait(12)
hold("End", "Up", 18)
hold("6", "Up", 18)
hold("7", "Left", 18)
wait(6)
screenshot("shots/editor.png")
click(30, 462)
wait(18)
click(30, 262)
wait(18)
-- The weed, clicked at its foot, is selected; the mouse over the mesh values of its sway in the
-- editor's list (right-aligned at the top right) picks that layer, two presses of the up arrow make
-- its mesh two rows taller, and the save writes the weed.
click(610, 623)
wait(12)
move(955, 182)
wait(18)
for _ = 1, 2 do
    key_down("Up")
    wait(12)
    key_up("Up")
    wait(12)
end
screenshot("shots/plant.png")
click(30, 462)
wait(18)
-- Shift+C takes every decoration out of the tank, and the tank is saved without them.
key_down("Left Shift")
type("C")
key_up("Left Shift")
wait(30)
expect_eq(#decorations(), 0, "the decorations after Shift+C")

expect_game_end(600)
key("alt+F4")
wait(600)
