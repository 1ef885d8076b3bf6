-- frames: 3000
-- The start after feeding.lua's Alt+F4: the save written at the shutdown counts the pieces the
-- fish ate.
enter_from_load_screen()
wait_tank_settled(900)
expect((player_int("tutorial_num_piece") or 0) >= 1, "the save read back counts no piece eaten")
key_ends_game()
