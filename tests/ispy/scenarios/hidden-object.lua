-- frames: 30000
-- The demo data as a new player meets the hidden-object mode: from the first screen into the first
-- level through the toolkit menu, the tutorial's welcome, idle hint and hint-button steps shown and
-- closed by clicks, every item found by a click at its place in the level, the statistics screen
-- counting up to the level's total, its closing click, and the reward's coins booked and saved.
-- Each tutorial step shows once (the profile records it), the total settled, shown, counted up to
-- and paid alike; the counted-up screen shows its plate and the hint button's step its glints.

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
-- The level's course in the log: the screen opened, the level read, the tutorial's steps (the
-- idle hint is step 1 or 12, by the side of the item it points at) each shown and hidden once, the
-- hint button's glints at the button, the total settled, shown, counted up to and paid alike.
local hint = logged("ISpy tutorial: step 12 shown") and 12 or 1
local total = shown.total
local paid = expect_logged_in_order({"ISpy: the hidden-object screen opens", "Level: Level_", "Items on level: 10",
    "ISpy tutorial: step 0 shown", "ISpy tutorial: step 0 hidden",
    "ISpy tutorial: step " .. hint .. " shown", "ISpy tutorial: step " .. hint .. " hidden",
    "ISpy tutorial: step 4 shown", "ISpy tutorial: effect HintButtonGlints shows at 903, 50", "ISpy tutorial: step 4 hidden",
    "ISpy level settled: gameTotal " .. total, "ISpy statistics: total " .. total .. ", shells",
    "ISpy statistics: counted up to " .. total, "ISpy statistics: closed",
    "ISpy: the level paid " .. total .. " in coins"})
for _, step in ipairs({0, hint, 4}) do
    expect_eq(logged_count("ISpy tutorial: step " .. step .. " shown"), 1, "the times tutorial step " .. step .. " showed")
end
-- The reward falls into the tank as coins; the money counter books them as they arrive, and the
-- game is saved with the payment.
wait_until(function() return money() == 500 + total, money() end, 3600, "the reward booked")
expect(logged("Game saved (a level's payment)", paid), "no save after the level's payment")
expect_no_logged_errors()
-- The counted-up screen: the popup's dark blue plate fills the middle of the window.
local red, _, blue = mean_colour("shots/statistics.png", 312, 330, 400, 120)
expect(blue > red, "the statistics popup is not on screen (mean red " .. red .. ", blue " .. blue .. ")")
-- The hint button's step: its glints sparkle around the button, where the idle hint's picture had none.
local glints = new_pixels("shots/tutorial-idle-hint.png", "shots/tutorial-hint-button.png", 838, 658, 130, 110,
                          0, 0.85, 0.9)
expect(glints >= 15, "no glints around the hint button in its tutorial step (" .. glints .. " pixels)")
log("reward " .. total .. ", " .. glints .. " pixels of glints")
wait(30, "half a second of the tank with the reward booked before the end")
pass()
