-- The options popup on the demo data, through the window's own input: opened from the main menu,
-- the music volume set a quarter along its slider, full screen and the tips switched on, kept with
-- Return; before them its other check boxes are switched on and cancelled and its screensaver and
-- credits buttons followed back; opened once more and cancelled, it keeps the tips on; Alt+F4 saves
-- and ends the game. Its next start on the same user folder (options.then/then.lua) begins with
-- those settings. Points are the window's pixels, rows from the top.
local function menu_alone(what)
    wait_until(function() local r, settled = regime()
                   return top_layer() == "TankLayer" and r == "MainMenu" and settled and not popup(), top_layer() end,
               60, "the main menu alone after " .. what)
end

wait_load_screen()
expect_eq(global_int("OptionsSound", 100), 100, "the sound volume at the start")
expect_eq(global_int("OptionsMusic", 100), 100, "the music volume at the start")
expect_eq(global_bool("OptionsFullScreen"), false, "full screen at the start")
-- The load screen leads on at a click anywhere.
click(512, 384)
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_tank_settled()

-- The tank's menu button leads to the main menu, and its options button to the popup.
press("TankLayer", "mainMenu")
wait_regime("MainMenu")
press("TankLayer", "menuOptions")
wait_until(function() local name, placed = popup() return name == "OptionsPopup" and placed, name end, 300,
           "the options popup")
wait(48, "the popup's opening over before its picture")
screenshot("shots/options.png")

-- The textured cursor, relaxed mode and tips switched on take effect at once, and Cancel (Escape)
-- puts back what was in force when the popup opened.
expect_eq(custom_cursor(), false, "the system's cursor before the check box")
press("OptionsPopupLayer", "CustomCursorCheck")
wait_until(function() return custom_cursor() end, 60, "the game's own cursor chosen")
expect_eq(global_bool("OptionsCustomCursor"), true, "the custom cursor switched on")
press("OptionsPopupLayer", "RelaxCheck")
wait_until(function() return global_bool("OptionsRelax") end, 60, "relaxed mode switched on")
press("OptionsPopupLayer", "TipsCheck")
wait_until(function() return global_bool("OptionsShowTips") end, 60, "tips switched on")
key("Escape")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options cancelled")
expect_eq(custom_cursor(), false, "the system's cursor after Cancel")
expect_eq(global_bool("OptionsCustomCursor"), false, "the custom cursor after Cancel")
expect_eq(global_bool("OptionsRelax"), false, "relaxed mode after Cancel")
expect_eq(global_bool("OptionsShowTips"), false, "tips after Cancel")
menu_alone("the cancelled popup")

-- Opened again (it grows in again): its screensaver button shows the screensaver options over it
-- and its credits button the credits; each closes back to the options. The credits close on a
-- click anywhere.
press("TankLayer", "menuOptions")
wait_popup("OptionsPopup", 300)
press("OptionsPopupLayer", "Screensaver")
wait_popup("SSOptionsPopup", 300)
expect(on_screen("OptionsPopupLayer"), "the options under the screensaver options")
key("Escape")
wait_until(function() return not on_screen("ScreensaverOptionsLayer") end, 300, "the screensaver options closed")
wait_popup("OptionsPopup", 60)
press("OptionsPopupLayer", "Credits")
wait_until(function() return on_screen("CreditsLayer") end, 300, "the credits")
wait_until(function() local credits = extras().credits return credits and credits.page == 1, credits and credits.page end,
           120, "the credits' first page")
-- The credits close on a click anywhere.
click(512, 168)
wait_until(function() return not on_screen("CreditsLayer") end, 300, "the credits closed")
expect_eq(top_layer(), "OptionsPopupLayer", "the options after the credits")
wait_popup("OptionsPopup", 60)

-- A quarter along the music slider's track, then the full-screen check box.
click(472, 289)
wait_until(function() return global_int("OptionsMusic", 100) == 25, global_int("OptionsMusic", 100) end, 120,
           "the music volume a quarter along")
wait(18, "the music slider let go before the full-screen check box")
press("OptionsPopupLayer", "FullScreenCheck")
wait_until(function() return global_bool("OptionsFullScreen") end, 120, "full screen switched on")
expect_eq(global_int("OptionsSound", 100), 100, "the sound volume, untouched")
press("OptionsPopupLayer", "TipsCheck")
wait_until(function() return global_bool("OptionsShowTips") end, 60, "tips switched on")
wait(90, "a second and a half of the options as set before their picture")
screenshot("shots/options-set.png")
key("Return")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options closed")
expect_eq(global_int("OptionsMusic", 100), 25, "the music volume kept")
expect_eq(global_bool("OptionsFullScreen"), true, "full screen kept")
expect_eq(global_bool("OptionsShowTips"), true, "tips kept")
menu_alone("the kept options")

-- Opened again and cancelled with nothing changed: what was kept stays, the tips too.
press("TankLayer", "menuOptions")
wait_popup("OptionsPopup", 300)
key("Escape")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options cancelled")
expect_eq(global_bool("OptionsShowTips"), true, "tips after a Cancel of the kept options")
expect_eq(global_bool("OptionsFullScreen"), true, "full screen after a Cancel of the kept options")
expect_eq(global_int("OptionsMusic", 100), 25, "the music volume after a Cancel of the kept options")
menu_alone("the cancelled options")
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
