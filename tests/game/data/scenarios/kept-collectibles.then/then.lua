-- frames: 9000
-- The start after kept-collectibles.lua's kill right after the tank's renaming saved the game with
-- coins (1000) and experience stars (100) lying: the save holds each in its own counter, the
-- coins as money and the stars as experience, and the tank's new name.
enter_from_load_screen()
wait_tank_settled(900)
expect_eq(money(), 1500, "the coins after the restart")
expect_eq(player_int("Experience"), 100, "the experience after the restart")
key_ends_game()
