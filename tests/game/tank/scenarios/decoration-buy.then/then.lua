-- frames: 3000
-- The start after decoration-buy.lua's Alt+F4: the bought decoration is saved bigger than the demo
-- tank's own (which keep their size 1), since the wheel turned while it was carried, and mirrored,
-- since the panel's turn button was pressed once it was put down.
local bought = told_by_first_start("bought")
enter_from_load_screen()
wait_tank_settled(900)
local biggest
for _, item in ipairs(tank_info().items) do
    if item.name == bought and (not biggest or item.size > biggest.size) then biggest = item end
end
expect(biggest, "no " .. bought .. " in the saved tank")
expect(biggest.size > 1.05, "the wheel did not make the carried " .. bought .. " bigger: " .. biggest.size)
expect(biggest.mirrored, "the panel's turn button did not mirror the bought " .. bought)
expect_game_end(600)
key("alt+F4")
wait(600, "the Alt+F4's end")
