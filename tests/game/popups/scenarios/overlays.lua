-- The screens' overlays on the demo data with the developer keys on and the coin achievement five
-- coins short of its first stage (overlays.setup.cmake), through the window's own input: a purse of
-- coins dropped with the "8" key and collected, so the "New Achievement!" board slides in over the
-- tank; a click sends it away and it goes; the trophies' achievements scrolled by the wheel and
-- their statistics page, closed; the encyclopedia's first fish and the hidden-object screen's row
-- of shells rested on until their tooltips show; Alt+F4 ends the game. No tooltip, resource or
-- script error on the way. Points are the window's pixels, rows from the top.
start_new_player()
wait(30, "half a second of the tank before the developer key")
local money_before = money()
-- The coin achievement stands five coins short of its next stage.
local stage, progress = achievement(1).stage, achievement(1).progress
expect_eq(progress, 95, "the coin achievement's progress before the coins")

-- The coins: their booking reaches the coin achievement's first stage. The key as a character, as
-- the developer keys read it.
type("8")
wait_until(function() return #coins() > 0, #coins() end, 600, "the purse's coins")
wait_coins_still()
click_coins(3)
wait_until(function() return money() > money_before, money() end, 900, "the coins booked")
wait_until(function() return achievement_board() == "shown", achievement_board() end, 900, "the achievement board")
expect(achievement(1).stage > stage, "the coin achievement's stage not reached: still " .. tostring(achievement(1).stage))
-- Past its entrance, the board at the top right takes a click and leaves.
wait(36, "the board's entrance over before its picture")
screenshot("shots/board.png")
press("TankLayer", "AchievementBoard")
wait_until(function() return achievement_board() == "leaving", achievement_board() end, 120, "the board sent away")
-- Gone; the purse's coins may have reached the next stage too, whose board then stands.
wait_until(function() return achievement_board() ~= "leaving", achievement_board() end, 600, "the board gone")
wait(30, "half a second of the tank after the board before its picture")
screenshot("shots/board-gone.png")

-- The trophies: the achievements page (the coin achievement now earned), then the statistics page.
wait_tank_settled()
press("TankLayer", "tankTrophies")
wait_until(function() local name, placed = popup() return name == "TrophiesPopup" and placed, name end, 300,
           "the trophies")
wait(60, "a second of the trophies before their picture")
local trophies = screenshot("shots/trophies.png")
-- The wheel over the achievements moves the thumb of their list down, and back up: their scroll
-- bar (the thumb on its track, right of the list, where nothing of the tank shows through) differs.
wheel(512, 368, -3)
wait(30, "the list scrolled by the wheel before its picture")
local _, moved = shots_differ(trophies, screenshot("shots/trophies-scrolled.png"), 853, 118, 30, 580)
expect(moved >= 100, "the wheel did not move the achievements' thumb (" .. moved .. " pixels changed)")
wheel(512, 368, 3)
wait(30, "the list scrolled back before the statistics tab")
press("TrophiesPopupLayer", "Statistics")
wait(60, "a second of the statistics page before its picture")
screenshot("shots/trophies-statistics.png")
key("Return")
wait_until(function() return popup() ~= "TrophiesPopup", popup() end, 300, "the trophies closed")
wait_tank_settled()

-- The encyclopedia's grid: the first fish asks for its tooltip while the pointer rests on it.
press("TankLayer", "tankFishipedia")
wait_until(function() local name, placed = popup() return name == "FishipediaPopup" and placed, name end, 600,
           "the encyclopedia")
wait(72, "the encyclopedia's opening over before the pointer comes")
move(160, 348)
wait(12, "the pointer a moment beside the first fish")
move(172, 340)
wait(90, "the pointer resting on the first fish until its tooltip shows")
local tip, shown = tooltip()
expect(tip:find("^SpeciesFish_") and shown, "the first fish's tooltip: " .. tostring(tip) .. ", " .. tostring(shown))
screenshot("shots/fishipedia-tooltip.png")
key("Escape")
wait_until(function() return not on_screen("FishipediaPopupLayer") end, 600, "the encyclopedia closed")

-- The hidden-object screen's row of shells at the top left.
wait_tank_settled()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30, "half a second on the toolkit menu before its hidden-object button")
press("DemoMenu", "hiddenObject")
wait_until(function() return on_screen("ISpyLayer") end, 600, "the hidden-object screen")
wait(120, "two seconds of the hidden-object level before the pointer comes")
move(240, 28)
wait(12, "the pointer a moment beside the shells")
move(250, 23)
wait(90, "the pointer resting on the shells until their tooltip shows")
tip, shown = tooltip()
expect(tip == "ISpyShellsTooltip" and shown, "the shells' tooltip: " .. tostring(tip) .. ", " .. tostring(shown))
screenshot("shots/ispy-tooltip.png")
for _, bad in ipairs({ "Tooltip error!", "Lua error", "Resource not found. id = Achievement" }) do
    expect(not logged(bad), "the log has \"" .. bad .. "\" at line " .. tostring((logged(bad))))
end
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
