-- The next start after the later half of the session (session-later.lua), on its save eight hours
-- later: the game's clock moves on before the save is read, so the tank got dirty while Coralie
-- was away. Her coins and the bought fish are there; the sponge wipes the glass clean, and the
-- game quits. Points are the window's pixels, rows from the top.
advance_clock(8 * 3600)

local function shoot(name)
    return expect_shot(name, "../session-" .. name .. ".png")
end

enter_from_load_screen()
wait_tank_settled(900)
local over = popup()
expect(over == nil, "a popup over the tank of the next start: " .. tostring(over))
expect_eq(player(), "Coralie", "the player of the next start")
expect_eq(#fish(), 3, "the fish of the next start")
expect(pollution() > 0, "the tank left for eight hours is not dirty: pollution " .. tostring(pollution()))
-- The saved money, as the first start left it.
expect_eq(money(), 765, "the money of the next start")
wait(90, "a second and a half of the dirty tank before the picture")
shoot("12-second-start")

assert(loadfile(scenario_file("../../../screen/scenario-steps/sponge.lua")))()
shoot("13-clean")
expect_no_missing_data()

key_ends_game()
