-- frames: 12000
-- A lost level: a player with one level behind (play-faults-lose.setup.cmake) meets the gold rush,
-- whose start popup holds the clock until a press sends it away; nothing is found and the clock
-- runs out (the data copy's levels last 25 seconds: play-faults-lose.data.cmake). A click cuts the
-- statistics' caption short, the statistics are closed, the lose popup leads back to the tank with
-- the level's coins: it pays what it settled, and the game is saved with two levels behind. The
-- lost level's scene shows no timed hint and does not start its clock again. Each
-- picture against its reference, every fourth pixel.
local steps = assert(loadfile(scenario_file("../scenario-steps/play-faults.lua")))()

start_new_player()
local money_before = money()
local level = steps.enter_level()
expect_eq(level.mode, 2, "the second level's mode (the gold rush)")
-- The gold rush's start popup stands, with the clock and its hint held back, until a press.
wait_until(function() local p = ispy_play() return p and p.start_popup end, 600, "the gold rush's start popup")
local held = ispy_play().time_left
wait(90, "a second and a half of the start popup holding the clock")
expect_eq(ispy_play().time_left, held, "the clock's seconds left while the start popup stands")
expect_shot("lose-start-popup", "play-faults-lose-start-popup.png")
click(512, 384) -- the start popup closes at a press anywhere
wait_until(function() return not ispy_play().start_popup end, 60, "the start popup closed by a press")
wait_until(function() return ispy_play().time_left < held, ispy_play().time_left end, 600,
           "the clock running once the start popup has gone")

-- Nothing found: the clock runs out. Each tutorial step that shows stops the clock until hidden.
local started = frame()
while not ispy().statistics do
    wait_until(function() local s = ispy() return s.statistics or s.tutorial_step ~= -1, s.tutorial_step end,
               3000, "the clock run out")
    steps.hide_open_step()
end
log("the clock ran out " .. (frame() - started) .. " frames after the start popup")
expect(ispy().lost, "the level settled as lost")
expect_eq(ispy().found, 0, "the items found on the lost level")
local total = ispy().total
-- A click while the caption still flies ends it and counts the lines up at once.
wait(30, "the caption still flying before the click that cuts it short")
expect(not ispy().counted, "the statistics counted up before the click")
click(512, 384) -- the statistics screen takes a click anywhere
wait_until(function() return ispy().counted end, 300, "the statistics counted up after the click")
wait(60, "the counted-up lines settled before their picture")
expect_shot("lost-statistics", "play-faults-lost-statistics.png")
-- The lost level's clock stands for good: no timed hint counts down or sparkles over the scene,
-- and no "ResumeTimer" starts the clock again (it would clear the scene's pause).
expect(ispy().over, "the scene's clock paused at the lost level's end")
local hint_left = ispy_play().hint_timer
wait(150, "two and a half seconds of the lost level's statistics")
expect(ispy().over, "the scene's clock still paused two and a half seconds after the lost level")
expect_eq(ispy_play().hint_timer, hint_left, "the timed hint's seconds left after the lost level")
expect_eq(ispy_play().sparkles, 0, "timed hint sparkles after the lost level")
-- Closing the lost level's statistics (a click anywhere) opens the lose popup.
click(512, 384)
wait_until(function() return on_screen("ISpyLoseLayer") end, 600, "the lose popup")
local grown = wait_until(function() local name, full = popup() return name == "ISpyLosePopup" and full, name end, 89,
                         "the lose popup at its full size")
wait(90 - grown, "the rest of a second and a half of the lose popup before its picture")
expect_shot("lose-popup", "play-faults-lose-popup.png")
-- Its button leads back to the tank, where the level's coins are booked.
press("ISpyLoseLayer", "ISpyLosePopupExitToTank")
steps.back_in_tank(1800)
wait_until(function() return money() == money_before + total, money() end, 3600, "the lost level's coins booked")
expect_eq(player_int("AbsoluteLevelNumber"), 2, "the levels behind after the lost level")
local paid = expect_logged_in_order({"ISpy: the start popup shows", "ISpy: the start popup closes at a press",
    "ISpy level settled: gameTotal " .. total, "ISpy statistics: counted up to " .. total, "ISpy: the lose popup opens",
    "ISpy: the level paid " .. total .. " in coins"})
expect(logged("Game saved (a level's payment)", paid), "no save after the lost level's payment")
wait(120, "two seconds of the tank after the payment before its picture")
expect_shot("tank-after-lose", "play-faults-tank-after-lose.png")
key_ends_game()
