-- The kill chain's start after Rina's game was killed at its rank-up's save (rank-up.lua): her tank,
-- her 500 coins and the experience of all her stars (200), those she had taken and those lying at
-- the save; then the game quits.
wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
click(512, 384) -- the load screen: a click anywhere leads on
wait_tank_settled(900)
expect_eq(player(), "Rina", "the player after the kill")
expect_eq(player_int("Rank"), 2, "the rank after the kill")
expect_eq(money(), 500, "the coins after the kill")
expect_eq(player_int("Experience"), 200, "the experience after the kill")
key_ends_game()
