-- frames: 12000
-- The tools along the bottom edge and the tool in hand, on the demo data: after the food jar's
-- first choice the four tool buttons keep their pictures in each of ten screenshots while the fish
-- labels come up (none is a white patch), and the jar carried over the trophies button on the right
-- is drawn on top of that button. Points are the window's pixels,
-- rows from the top.
start_new_player()
screenshot("shots/before.png")
press("TankLayer", "FoodPanel")
for i = 0, 9 do
    screenshot("shots/tools-" .. i .. ".png")
    wait(9, "the fish labels coming up between the shots")
end
-- The buttons' middles are at x 72, 160, 248 and 336, 56 above the bottom edge; a 40 x 40 square
-- inside each face. A white patch fills it; a face shows at most a small white icon part.
for i = 0, 9 do
    for _, x in ipairs({52, 140, 228, 316}) do
        local white = colour_share("shots/tools-" .. i .. ".png", x, 692, 40, 40, 255, 255, 255, 25.5)
        expect(white <= 500, "tools-" .. i .. ".png: the tool button at x " .. x .. " is a white patch (" .. white
               .. " thousandths white)")
    end
end
-- The row of the four tool buttons, the first and the last time.
expect_picture(crop_picture("shots/tools-0.png", "shots/tools-0-row.png", 20, 660, 360, 100), "tool-cursor-row-0.png")
expect_picture(crop_picture("shots/tools-9.png", "shots/tools-9-row.png", 20, 660, 360, 100), "tool-cursor-row-9.png")
-- The jar follows the pointer from the next frames on.
move(968, 430)
wait(60, "the jar following the pointer")
move(969, 430)
move(968, 430)
wait(18, "the jar at the pointer before the picture")
screenshot("shots/jar-over-button.png")
expect_picture(crop_picture("shots/jar-over-button.png", "shots/jar-over-button-part.png", 920, 390, 100, 100),
               "tool-cursor-jar.png")
-- The trophies button's face lies about x 944..996, y 422..474 of the window; with the pointer at its
-- middle the jar's glass covers the strip x 954..974, y 420..432, which the button's face would
-- otherwise show (a tolerance of 10 keeps the button's lilac apart from the glass).
local glass = colour_share("shots/jar-over-button.png", 954, 420, 20, 12, 153, 197, 220, 10.2)
expect(glass > 500, "the jar is not drawn over the trophies button: " .. glass .. " thousandths of glass")
key_ends_game()
