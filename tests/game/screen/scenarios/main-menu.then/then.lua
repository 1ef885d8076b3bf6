-- frames: 3000
-- The start after main-menu.lua's exit question: the save written at the shutdown brings the new
-- player back.
enter_from_load_screen()
wait_tank_settled(900)
local saved = saved_game()
expect(saved, "no save of the player on disk")
expect_eq(saved.player, "Player", "the save's player")
expect_eq(player(), "Player", "the player read back")
key_ends_game()
