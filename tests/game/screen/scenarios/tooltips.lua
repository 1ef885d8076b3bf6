-- frames: 12000
-- The tank screen's tooltips on the demo data: the pointer rests on each button of the button
-- column in turn and its tooltip shows beside it after its delay, then on the money counter, the
-- play bubble and the sponge (each picture against its reference, each tooltip asked of the game,
-- none missing from the tooltip settings). Alt+F4 ends the game. Points are the window's pixels,
-- rows from the top.
start_new_player()
wait(90, "the tools sliding in before the first rest")
for _, button in ipairs({{"TankBackgrounds", 208}, {"TankBox", 288}, {"TankStore", 368}, {"TankAchieve", 448},
                         {"TankMenu", 528}}) do
    local id, y = button[1], button[2]
    move(700, 368)
    wait(18, "the pointer resting away from the buttons, the last tooltip gone")
    move(970, y)
    -- The tooltip's delay, then a second and a half in view.
    wait(150, "the tooltip's delay and a second and a half in view before its picture")
    local shown_id, shown = tooltip()
    expect(shown_id == id .. "Tooltip" and shown, "the tooltip of " .. id .. " not shown: " .. tostring(shown_id))
    local shot = screenshot("shots/tooltip-" .. id .. ".png")
    expect_picture(crop_picture(shot, "shots/tooltip-" .. id .. "-part.png", 760, y - 40, 264, 80),
                   "tooltips-" .. id .. ".png")
end
-- The panels' own tooltips: the coins half of the money counter, the play bubble and the sponge;
-- each shows its text once the pointer has rested for its delay.
for _, panel in ipairs({{"TankMoneyTooltip", "money", 80, 50, 0, 0, 300, 140},
                        {"TankPlayTooltip", "play", 900, 688, 700, 600, 324, 168},
                        {"TankSpongeTooltip", "sponge", 424, 712, 300, 560, 250, 208}}) do
    local text, name, x, y = panel[1], panel[2], panel[3], panel[4]
    local left, top, width, height = panel[5], panel[6], panel[7], panel[8]
    move(700, 368)
    wait_until(function()
        local _, shown = tooltip()
        return not shown
    end, 300, "no tooltip before the " .. name)
    move(x, y)
    wait_until(function()
        local id, shown = tooltip()
        return id == text and shown, id
    end, 120, "the " .. name .. " tooltip")
    -- A second in view.
    wait(60, "a second of the tooltip in view before its picture")
    local shot = screenshot("shots/tooltip-" .. name .. ".png")
    expect_picture(crop_picture(shot, "shots/tooltip-" .. name .. "-part.png", left, top, width, height),
                   "tooltips-" .. name .. ".png")
end
expect(not logged("Tooltip error!"), "a tooltip id is missing from the tooltip settings")
expect_no_error_of({})
key_ends_game()
