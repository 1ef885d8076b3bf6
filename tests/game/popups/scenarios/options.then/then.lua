-- The options scenario's next start on the same user folder and the save its quit wrote: the game
-- begins with the music volume, the full screen and the tips the first run kept, and ends on Alt+F4.
wait_load_screen()
expect_eq(global_int("OptionsSound", 100), 100, "the sound volume at the second start")
expect_eq(global_int("OptionsMusic", 100), 25, "the music volume at the second start")
expect_eq(global_bool("OptionsFullScreen"), true, "full screen at the second start")
expect_eq(global_bool("OptionsShowTips"), true, "the tips at the second start")
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
