-- frames: 30000
-- The demo data as a new player meets the hidden-object mode: from the first screen into the first
-- level through the toolkit menu, the tutorial's welcome, idle hint and hint-button steps shown and
-- closed by clicks, every item found by a click at its place in the level, the statistics screen
-- counting up to the level's total, its closing click, and the reward's coins booked.
-- hidden-object.check.cmake reads the log and the save the run left, and the screenshots.

enter_from_load_screen()
wait_until(function() return load_screen() == "none", load_screen() end, 600, "the load screen to go")
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_until(function() return player() == "Player", player() end, 300, "the answer taken")
wait_tank_settled()
expect_eq(money(), 500, "a new player's money")

local shown = assert(loadfile(scenario_file("../scenario-steps/first-level.lua")))({
    welcome = "shots/tutorial-welcome.png", idle_hint = "shots/tutorial-idle-hint.png",
    hint_button = "shots/tutorial-hint-button.png", caption = "shots/statistics-caption.png",
    statistics = "shots/statistics.png"})
-- The reward falls into the tank as coins; the money counter books them as they arrive.
wait_until(function() return money() == 500 + shown.total, money() end, 3600, "the reward booked")
log("reward " .. shown.total)
wait(30)
pass()
