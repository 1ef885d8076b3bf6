-- frames: 20000
-- The first level of a new player left by the game menu's way back to the tank: the menu's options
-- with the hints switched off and on again and kept with Return; the level entered again, a name
-- struck out as its item is found, every item found, a click that cuts the statistics' caption
-- short, and the game quit with Alt+F4 while the statistics screen shows (the reward is kept in the
-- save the next start reads: play-faults-menu.then/then.lua). Each picture against its reference,
-- every fourth pixel.
local steps = assert(loadfile(scenario_file("../scenario-steps/play-faults.lua")))()

start_new_player()
steps.enter_level()
wait_until(function() return steps.step() == 0, steps.step() end, 1200, "the tutorial's welcome")
steps.hide_open_step()

-- The menu button in the upper right corner: the menu stops the clock.
press("ISpyLayer", "ISpyMenuPanel")
wait_popup("GameMenuPopup")
wait(60, "the menu in place before its picture")
expect_shot("game-menu", "play-faults-game-menu.png")
-- The menu's options: the hints switch off and on again (each restarts the tutorial's timers),
-- kept with Return; the menu stays.
press("GameMenuPopupLayer", "GameMenuPopupOptions")
wait_popup("OptionsPopup")
wait(30, "half a second of the options before the check box")
press("OptionsPopupLayer", "HintsCheck")
wait_until(function() return global_bool("OptionsShowHints", true) == false end, 60, "the hints switched off")
wait(30, "the check box switched off before the picture")
expect_shot("options-from-menu", "play-faults-options-from-menu.png")
press("OptionsPopupLayer", "HintsCheck")
wait_until(function() return global_bool("OptionsShowHints", false) == true end, 60, "the hints switched on")
wait(30, "half a second after the switch back before Return")
key("Return")
wait_until(function() return popup() == "GameMenuPopup" end, 600, "the options closed over the menu")
local placed = wait_until(function() local name, full = popup() return name == "GameMenuPopup" and full, name end, 59,
                          "the menu at its full size again")
wait(60 - placed, "the rest of a second of the menu standing before its way back to the tank")
-- Back to the tank: the level is left unfinished and pays nothing.
local money_before = money()
press("GameMenuPopupLayer", "GameMenuPopupExitToTank")
steps.back_in_tank(1800)
expect_eq(money(), money_before, "the money after a level left by the menu")
expect_eq(player_int("AbsoluteLevelNumber"), 0, "the levels behind after a level left by the menu")
-- Each switch of the hints restarted the tutorial's timers, with the hints hidden, then shown.
local left = expect_logged_in_order({"ISpy: the game menu opens", "ISpy: the game menu opens the options",
    "Options: OptionsShowHints is now false", "ISpy: the tutorial's timers start again, hints hidden",
    "Options: OptionsShowHints is now true", "ISpy: the tutorial's timers start again, hints shown",
    "Options: closed with Ok", "ISpy: the game menu leads back to the tank", "ISpy: the level was left"})
wait(90, "a second and a half of the tank after the level before its picture")
expect_shot("tank-after-menu", "play-faults-tank-after-menu.png")

-- The level again: every item found, the first name caught as it is struck out.
steps.enter_level()
wait(60, "the level's first second before the finds")
steps.find_all(function()
    wait(78, "the found name half struck out before the picture")
    expect_shot("name-struck", "play-faults-name-struck.png")
end)
wait_until(function() return ispy().statistics end, 1200, "the statistics screen")
wait(30, "the caption flying in before the click that cuts it short")
-- A click while the caption flies cuts it short: the lines count up at once.
expect(not ispy().counted, "the statistics counted up before the click")
click(512, 384) -- the statistics screen takes a click anywhere
local frames = wait_until(function() return ispy().counted end, 300, "the statistics counted up after the click")
log("counted up " .. frames .. " frames after the click")
expect(ispy().total > 0, "the level's total")
expect_logged_in_order({"is struck out", "ISpy level settled: gameTotal " .. ispy().total,
    "ISpy statistics: the caption is cut short by a click", "ISpy statistics: counted up to " .. ispy().total}, left)
wait(60, "a second of the counted-up lines before their picture")
expect_shot("statistics-before-quit", "play-faults-statistics-before-quit.png")
-- Alt+F4 with the statistics screen up: nothing paid yet, the reward still due is kept in the
-- save at the exit.
expect(not logged("the level paid"), "coins were paid though the statistics screen was never closed")
expect_eq(money(), 500, "the money before the reward is paid")
-- The next start (play-faults-menu.then/then.lua) finds the level's total in the run's folder.
local due = io.open(screenshot("shots/before-quit.png"):gsub("shots/before%-quit%.png$", "reward-due.txt"), "w")
due:write(tostring(ispy().total))
due:close()
key_ends_game()
