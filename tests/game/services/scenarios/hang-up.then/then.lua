-- frames: 9000
-- The start after hang-up.lua's SIGHUP: the player and the experience of the session hung up.
enter_from_load_screen()
wait_tank_settled(900)
expect_eq(player(), "Player", "the player after the hang-up")
expect_eq(player_int("Experience"), 15, "the experience after the hang-up")
key_ends_game()
