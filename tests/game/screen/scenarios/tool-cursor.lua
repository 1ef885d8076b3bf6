-- frames: 12000
-- The tools along the bottom edge and the tool in hand, on the demo data: after the food jar's
-- first choice the four tool buttons keep their pictures in each of ten screenshots while the fish
-- labels come up (tool-cursor.check.cmake: none is a white patch), and the jar carried over the
-- trophies button on the right is drawn on top of that button. Points are the window's pixels,
-- rows from the top.
start_new_player()
screenshot("shots/before.png")
click(160, 712)
for i = 0, 9 do
    screenshot("shots/tools-" .. i .. ".png")
    wait(9)
end
-- The row of the four tool buttons, the first and the last time.
expect_picture(crop_picture("shots/tools-0.png", "shots/tools-0-row.png", 20, 660, 360, 100), "tool-cursor-row-0.png")
expect_picture(crop_picture("shots/tools-9.png", "shots/tools-9-row.png", 20, 660, 360, 100), "tool-cursor-row-9.png")
-- The jar follows the pointer from the next frames on.
move(968, 430)
wait(60)
move(969, 430)
move(968, 430)
wait(18)
screenshot("shots/jar-over-button.png")
expect_picture(crop_picture("shots/jar-over-button.png", "shots/jar-over-button-part.png", 920, 390, 100, 100),
               "tool-cursor-jar.png")
expect_game_end(600)
key("alt+F4")
wait(600)
