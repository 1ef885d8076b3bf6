-- The options popup on the demo data, through the window's own input: opened from the toolkit
-- menu, the music volume set a quarter along its slider and full screen switched on, kept with
-- Return; Alt+F4 saves and ends the game. Its next start on the same user folder
-- (options.then/then.lua) begins with both settings. Points are the window's pixels, rows from the
-- top.
wait_load_screen()
expect_eq(global_int("OptionsSound", 100), 100, "the sound volume at the start")
expect_eq(global_int("OptionsMusic", 100), 100, "the music volume at the start")
expect_eq(global_bool("OptionsFullScreen"), false, "full screen at the start")
click(512, 384)
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_tank_settled()

-- The tank's menu button leads to the toolkit menu, and its options button to the popup.
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30)
press("DemoMenu", "options")
wait_until(function() local name, placed = popup() return name == "OptionsPopup" and placed, name end, 300,
           "the options popup")
wait(48)
screenshot("shots/options.png")

-- A quarter along the music slider's track, then the full-screen check box.
click(482, 334)
wait_until(function() return global_int("OptionsMusic", 100) == 25, global_int("OptionsMusic", 100) end, 120,
           "the music volume a quarter along")
wait(18)
press("OptionsPopupLayer", "FullScreenCheck")
wait_until(function() return global_bool("OptionsFullScreen") end, 120, "full screen switched on")
expect_eq(global_int("OptionsSound", 100), 100, "the sound volume, untouched")
wait(90)
screenshot("shots/options-set.png")
key("Return")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options closed")
expect_eq(global_int("OptionsMusic", 100), 25, "the music volume kept")
expect_eq(global_bool("OptionsFullScreen"), true, "full screen kept")
wait(30)
expect_game_end(600)
key("alt+F4")
wait(600)
