-- The next start after the first half of the session (session.lua), on the save its quit wrote:
-- Coralie's tank with the level's reward less the fish for 100 (765 coins, as session-later.user/
-- holds) and the bought fish beside the two of the demo tank.
enter_from_load_screen()
wait_tank_settled(900)
expect_eq(player(), "Coralie", "the player of the save")
expect_eq(money(), 765, "the money of the save")
expect_eq(#fish(), 3, "the fish of the save")
key_ends_game()
