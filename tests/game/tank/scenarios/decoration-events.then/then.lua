-- frames: 3000
-- The start after decoration-events.lua's Alt+F4: Shift+C took every decoration out of the tank,
-- so the save written at the shutdown holds its fish only.
enter_from_load_screen()
wait_tank_settled(900)
local fishes = 0
for _, item in ipairs(tank_info().items) do
    expect(item.type ~= "beauty" and item.type ~= "plant", "a decoration left in the saved tank: " .. item.name)
    if item.type == "fish" then fishes = fishes + 1 end
end
expect(fishes > 0, "the saved tank lost its fish")
expect_eq(#decorations(), 0, "the decorations back in the tank")
expect_game_end(600)
key("alt+F4")
wait(600, "the Alt+F4's end")
