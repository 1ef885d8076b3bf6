-- frames: 3000
-- The start after buying.lua's Alt+F4: the save written at the shutdown holds the coins less the
-- two prices, the bought rock beside the demo's and the bought fish, male, beside the demo's two.
enter_from_load_screen()
wait_tank_settled(900)
local saved = saved_game()
expect(saved, "no save of the player on disk")
expect_eq(saved.money, 150 - 100 - 40, "the save's coins, 150 less the fish's 100 and the rock's 40")
expect_eq(money(), 150 - 100 - 40, "the coins read back")
local rocks, demo_rocks, fishes, bought = 0, 0, 0, {}
for _, item in ipairs(tank_info().items) do
    if item.name == "Decor_Rock" then
        rocks = rocks + 1
        -- The demo's rock lies at x 180.
        if item.x == 180 then demo_rocks = demo_rocks + 1 end
    elseif item.type == "fish" then
        fishes = fishes + 1
        if item.fish_name ~= "Sunny" and item.fish_name ~= "Dot" then bought[#bought + 1] = item end
    end
end
expect_eq(rocks, 2, "the saved tank's rocks, the demo's and the bought one")
expect_eq(demo_rocks, 1, "the demo's rock at x 180")
expect_eq(fishes, 3, "the saved tank's fish")
expect_eq(#bought, 1, "the bought fish beside Sunny and Dot")
expect_eq(bought[1].sex, "male", "the bought fish's sex")
key_ends_game()
