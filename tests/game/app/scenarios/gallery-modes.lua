-- frames: 60000
-- The gallery's hidden-object modes, pictures 37 to 46: a new player's round through the levels
-- of the demo from the tank, each in the mode the level scripts give it: the normal first level
-- in the harbour (its tutorial's welcome and idle hint closed; the session's gallery shows it),
-- the gold rush in the treasure vault, the bonus garden with its shell tutorial, the silhouettes
-- on a scene of the level pool, the moving wreck. Each: its start popup closed by a click (the
-- special modes), every item clicked when the panel names it, the statistics counted up and
-- closed, the reward booked in the tank. Each picture is compared with its picture in
-- docs/gallery/; gallery-modes.check.cmake reads the log and gathers the pictures.
local gallery = assert(loadfile(scenario_file("../scenario-steps/gallery.lua")))()
start_new_player()
expect_eq(money(), 500, "a new player's money")
wait(60)

local function wait_step(steps, limit, what)
    wait_until(function()
        for _, wanted in ipairs(steps) do
            if tutorial_step() == wanted then return true end
        end
        return false, tutorial_step()
    end, limit, what)
end

-- Each level of the round: its id (the silhouettes take theirs from the level pool), its mode
-- and the gallery's pictures of its start popup, its play and its results.
local round = {
    { id = "Level_Harbour", mode = 0 },
    { id = "Level_Treasure", mode = 2, popup = "37-gold-rush-popup", playing = "38-gold-rush",
      results = "39-gold-rush-results" },
    { id = "Level_Garden", mode = 0, playing = "40-bonus-garden", results = "41-bonus-garden-results" },
    { mode = 4, popup = "42-silhouette-popup", playing = "43-silhouette", results = "44-silhouette-results" },
    { id = "Level_Wreck", mode = 0, playing = "45-wreck", results = "46-wreck-results" },
}
for n, expected in ipairs(round) do
    -- The achievement boards of the last level's reward leave the tank first.
    wait_until(function() return achievement_board() == "none", achievement_board() end, 1800,
               "the achievement boards gone")
    local level = gallery.enter_level("level " .. (n - 1))
    log("level " .. (n - 1) .. " is " .. level.level .. " in mode " .. level.mode)
    if expected.id then expect_eq(level.level, expected.id, "level " .. (n - 1)) end
    expect_eq(level.mode, expected.mode, level.level .. "'s mode")
    wait(120)
    if n == 1 then
        -- The tutorial's welcome, then ten seconds without a find bring the idle hint (step 1 or
        -- 12, by the side of the item it points at).
        wait_step({ 0 }, 1200, "the tutorial's welcome")
        hide_tutorial_step()
        wait_step({ 1, 12 }, 5400, "the idle hint")
        wait(60)
        hide_tutorial_step()
    elseif n == 3 then
        -- The shell tutorial points at a shell; a click takes it to the money panel's slot.
        wait_step({ 7, 13 }, 1200, "the shell tutorial")
        local shell = tutorial_step()
        wait(150)
        click(512, 468)
        wait_until(function() return tutorial_step() ~= shell, tutorial_step() end, 60, "the shell tutorial's step " .. shell .. " hidden")
        -- Then a note on what shells buy, closed too.
        wait_step({ 16 }, 300, "the note on shells")
        hide_tutorial_step()
        wait(90)
    elseif expected.popup then
        -- The start popup of a special mode: a click closes it and the timer starts.
        wait(60)
        gallery.picture(expected.popup)
        click(512, 384)
        wait(120)
        if n == 2 then
            -- The gold rush's clock comes with a note of its own, closed too (the picture shows it
            -- fading).
            wait_until(function() return tutorial_step() ~= -1, tutorial_step() end, 300, "the note on the gold rush's clock")
        end
    end
    hide_tutorial_step()
    if expected.playing then gallery.picture(expected.playing) end
    gallery.find_all(level)
    gallery.finish_level(level, expected.results)
    wait(30)
end
pass()
