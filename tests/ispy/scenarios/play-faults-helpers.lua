-- frames: 12000
-- The wreck's helpers in developer mode, for a player with four levels behind who asks for hints
-- (play-faults-helpers.setup.cmake, .data.cmake: developer mode and the per-level statistics on):
-- Ctrl and the wheel over the tank make the clock three times as fast; misses in quick succession
-- block the mouse, the second block costs a fine; a timed hint sparkles; F1's help page is closed
-- by a double click; the pointer over the bottle starts its glow; the developer key "+" finds two
-- items in quick succession and reach the achievement for finds. The pennant's weed waves with the
-- pennant, the lantern swings with its shadow and weed, two things go by their other names.
-- The next start (play-faults-helpers.then) reads the statistics file the exit writes, named after
-- the player's unique name this start tells it. Each picture against its reference, every fourth
-- pixel.
local steps = assert(loadfile(scenario_file("../scenario-steps/play-faults.lua")))()

start_new_player()
-- Ctrl and the wheel over the tank: the clock three times as fast for the rest of the run.
key_down("Left Ctrl")
wheel(512, 368, 1)
key_up("Left Ctrl")
local sped = wait_until(function() return game_speed() == 3, game_speed() end, 20, "the game clock three times as fast")
wait(30 - sped, "the rest of half a second in the tank before the menu")
local level = steps.enter_level()
expect_eq(level.level, "Level_Wreck", "the fifth level")
-- The weed over the pennant is drawn through the pennant's waving grid (linked as the level is
-- read); two things go by their other names.
local line = expect_logged_in_order({"ISpy: Level_Wreck_Flag_weed waves with Level_Wreck_Flag", "Level: Level_Wreck"})
local level_line = line
expect(logged_count("is asked for by its other name") >= 2, logged_count("is asked for by its other name")
       .. " things of the wreck asked for by their other names, expected at least 2")
expect_eq(ispy_play().speed, 3, "the game clock's speed after Ctrl and the wheel")
wait(90, "a second and a half of the wreck before the misses")
steps.hide_open_step()

-- Misses in quick succession in the open water at the top block the mouse; the second block, once
-- the miss-click tutorial step was shown, costs a fine. Each miss lands far from the one before,
-- so that no two make a double click.
-- A tutorial step that comes up meanwhile takes the clicks: it is hidden first.
local places = {330, 570, 810, 450, 690}
for round = 1, 2 do
    local misses = 0
    while not ispy_play().mouse_blocked do
        steps.hide_open_step()
        misses = misses + 1
        expect(misses <= 15, "the mouse not blocked after " .. (misses - 1) .. " misses in round " .. round)
        click(places[(misses - 1) % #places + 1], 78) -- a miss: a place in the level with nothing to find
    end
    log("the mouse blocked after " .. ispy_play().misses .. " misses in round " .. round)
    if round == 2 then
        wait(18, "the fine's text coming up before its picture")
        expect_shot("miss-click-fine", "play-faults-miss-click-fine.png")
    end
    wait_until(function() return not ispy_play().mouse_blocked end, 600, "the mouse free again after round " .. round)
    wait(30, "half a second of free play after the block")
    steps.hide_open_step()
end

-- Forty seconds of play without a find (about thirteen here) make a waiting item sparkle: the
-- timed hint's clock runs out and starts again.
local last = ispy_play().hint_timer
wait_until(function()
    local now = ispy_play().hint_timer
    local wrapped = now > last
    last = now
    return wrapped, now
end, 1800, "the timed hint")
expect(ispy_play().sparkles > 0, "no sparkles of the timed hint")
-- Two blocks, the fine with the second (once the miss-click tutorial step was shown), then the
-- timed hint.
expect_eq(logged_count("ISpy: the mouse is blocked after"), 2, "the times the mouse was blocked")
line = expect_logged_in_order({"ISpy: the mouse is blocked after", "ISpy: the mouse is free again",
    "ISpy: the mouse is blocked after", "ISpy: a miss-click fine of 5 coins", "ISpy: a timed hint sparkles on"}, line)
expect_shot("timed-hint", "play-faults-timed-hint.png")

-- F1: the mode's help page; a double click (anywhere) closes it as a click does.
key("F1")
wait_until(function() return on_screen("ISpyHelpLayer") end, 120, "the help page")
wait(30, "the help page in place before its picture")
expect_shot("help-page", "play-faults-help-page.png")
double_click(512, 384)
wait_until(function() return not on_screen("ISpyHelpLayer") end, 120, "the help page closed")
line = expect_logged_in_order({"ISpy: the help page opens", "ISpy: the help page is closed"}, line)
wait(30, "the help page's close run out before the bottle")

-- The bottle lies behind a weed: with the pointer over it a glow starts and the weed gives way.
steps.hide_open_step()
local bottle
for _, item in ipairs(ispy_hover_items()) do
    if item.id == "Level_Wreck_Bottle" then bottle = item end
end
expect(bottle, "no bottle with a hover effect on the wreck")
move(bottle.x + 6, bottle.y)
move(bottle.x, bottle.y)
wait_until(function()
    for _, item in ipairs(ispy_hover_items()) do
        if item.id == "Level_Wreck_Bottle" then return item.active end
    end
    return false
end, 120, "the bottle's glow")
-- The glow's sparks come out over the frames: the picture once they stand about the bottle.
wait(30, "the glow's sparks standing about the bottle before the picture")
expect_shot("hover-effect", "play-faults-hover-effect.png")
-- The lantern has swung with its shadow and weed since the level's start.
expect(logged("ISpy: Level_Wreck_Lantern swings with its 2 attached objects", level_line),
       "the lantern does not swing with its shadow and weed")
expect(logged("ISpy: the hover effect ItemHoverGlow starts on Level_Wreck_Bottle, its overlays hidden"),
       "the bottle's weed did not give way to its glow")
-- The glow about the bottle, where the picture of the timed hint before it had none.
local glow = new_pixels("shots/timed-hint.png", "shots/hover-effect.png", bottle.x - 40, bottle.y - 40, 80, 80, 0.9, 0.9, 0.8)
expect(glow >= 100, "no glow on the wreck's bottle under the pointer (" .. glow .. " pixels)")
log("the bottle at " .. bottle.x .. ", " .. bottle.y)
move(512, 68)

-- The developer key "+" finds the next item as if it were clicked: two finds in quick succession
-- (a series of two for the player's achievement).
steps.hide_open_step()
local found = ispy().found
type("++")
wait_until(function() return ispy().found == found + 2, ispy().found end, 120, "two items found by the key")
wait_until(function() return achievement_board() ~= "none", achievement_board() end, 120, "the achievement for finds")
expect_logged_in_order({"ISpy found: ", "Achievement reached: Achievement4"}, line)
wait(60, "the finds' flights and the achievement board before the picture")
expect_shot("found-by-key", "play-faults-found-by-key.png")
local unique = player_string("uniqueName")
expect(unique and unique ~= "", "the player has no unique name to name the statistics file")
tell_next_start("unique-name", unique)
key_ends_game()
