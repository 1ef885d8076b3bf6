-- frames: 3000
-- The start after sponge.lua's Alt+F4: the save written at the shutdown holds the tank cleaned by
-- the sponge.
enter_from_load_screen()
wait_tank_settled(900)
expect_eq(pollution(), 0, "the pollution of the tank read back")
key_ends_game()
