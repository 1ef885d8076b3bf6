-- frames: 12000
-- The tank screen's tooltips on the demo data: the pointer rests on each button of the button
-- column in turn and its tooltip shows beside it after its delay (each picture against its
-- reference; tooltips.check.cmake reads that each was asked for, none missing). Alt+F4 ends the
-- game. Points are the window's pixels, rows from the top.
start_new_player()
wait(90)
for _, button in ipairs({{"TankBackgrounds", 208}, {"TankBox", 288}, {"TankStore", 368}, {"TankAchieve", 448},
                         {"TankMenu", 528}}) do
    local id, y = button[1], button[2]
    move(700, 368)
    wait(18)
    move(970, y)
    -- The tooltip's delay, then a second and a half in view.
    wait(150)
    local shot = screenshot("shots/tooltip-" .. id .. ".png")
    expect_picture(crop_picture(shot, "shots/tooltip-" .. id .. "-part.png", 760, y - 40, 264, 80),
                   "tooltips-" .. id .. ".png")
end
expect_game_end(600)
key("alt+F4")
wait(600)
