-- frames: 3000
-- The start after play.lua's Alt+F4: the save written at the shutdown holds the money at the exit
-- (the level's reward booked), and the tank comes back with it.
enter_from_load_screen()
wait_tank_settled(900)
expect_money_as_told()
key_ends_game()
