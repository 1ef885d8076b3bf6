-- frames: 3000
-- The start after sale.lua's Alt+F4 with the bought coral on the mouse: the save written at the
-- shutdown holds the money at the exit, and its tank neither the sold shell nor the coral that was
-- never put down.
enter_from_load_screen()
wait_tank_settled(900)
expect_money_as_told()
for _, d in ipairs(decorations()) do
    local named = d.name .. " " .. d.type
    expect(not named:find("Shell", 1, true), "the sold shell is back in the tank: " .. named)
    expect(not named:find("Coral", 1, true), "the coral that was never put down is in the tank: " .. named)
end
expect(#decorations() > 0, "the saved tank came back without its decorations")
key_ends_game()
