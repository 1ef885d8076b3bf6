-- frames: 3000
-- The start after modes.lua's Alt+F4: the save written at the shutdown holds the coral in the tank,
-- the rock and the star in the inventory, the upgrade and the background each paid once (3000 - 300
-- - 500) and the tank showing the new background.
enter_from_load_screen()
wait_tank_settled(900)
local function names(items)
    local found = {}
    for _, item in ipairs(items) do found[item.name] = true end
    return found
end
local tank = tank_info()
local inside, waiting = names(tank.items), names(tank.inventory)
expect(inside.Decor_Coral and not inside.Decor_Rock, "the tank should hold the coral and not the rock")
expect(waiting.Decor_Rock and waiting.Decor_Star and not waiting.Decor_Coral,
       "the inventory should hold the rock and the star")
local upgraded = false
for _, upgrade in ipairs(tank.upgrades) do
    upgraded = upgraded or upgrade:match(" WildWest_Dunes$") ~= nil
end
expect(upgraded, "the upgrade is not bought in the save: " .. table.concat(tank.upgrades, ", "))
expect_eq(tank.background, "DeepReef", "the tank's background read back")
local saved = saved_game()
expect(saved, "no save of the player on disk")
expect_eq(saved.money, 3000 - 300 - 500, "the save's money")
expect_eq(money(), 3000 - 300 - 500, "the money read back")
key_ends_game()
