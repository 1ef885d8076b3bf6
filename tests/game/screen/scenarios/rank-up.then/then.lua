-- frames: 3000
-- The start after rank-up.lua's Alt+F4: the save written at the shutdown brings back rank 2, the
-- 600 coins of the rank-up and the tank named Reef.
enter_from_load_screen()
wait_tank_settled(900)
expect_eq(player_int("Rank"), 2, "the rank read back")
expect_eq(money(), 600, "the money read back")
local saved = saved_game()
expect(saved, "no save of the player on disk")
expect_eq(saved.rank, 2, "the save's rank")
expect_eq(saved.money, 600, "the save's money")
expect_eq(tank_info().name, "Reef", "the tank's name read back")
key_ends_game()
