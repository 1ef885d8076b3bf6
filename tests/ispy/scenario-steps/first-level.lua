-- The first hidden-object level of a new player, entered from the tank through the toolkit menu:
-- the tutorial's welcome, idle hint and hint-button steps shown and closed by clicks, every item
-- found by a click at its place in the level, the statistics screen counted up to the level's
-- total and closed by a click. Run with
--   local shown = assert(loadfile(scenario_file(".../first-level.lua")))(shots)
-- where shots names the screenshots to take: welcome, idle_hint, hint_button, caption, statistics
-- (each optional). Returns ispy() as the counted-up statistics screen showed it.
local shots = ...
local function shoot(which)
    if shots[which] then screenshot(shots[which]) end
end

-- The tank screen's menu button, then the toolkit menu's hidden-object button: the first level.
enter_hidden_object_from_tank()
wait_until(function() local s = ispy() return s and s.items > 0, s and s.level end, 1800,
           "the first level")
local level = ispy()
expect_eq(level.items, 10, "the first level's items to find")
expect_eq(#ispy_items(), 10, "the items listed")


-- The welcome, then ten seconds without a find bring the idle hint (step 1 or 12, by the side of
-- the item it points at), twenty without a step the hint button's.
wait_until(function() return tutorial_step() == 0, tutorial_step() end, 1200, "the tutorial's welcome")
wait(60, "the welcome's board in place before its picture")
shoot("welcome")
hide_tutorial_step(0)
wait_until(function() return tutorial_step() == 1 or tutorial_step() == 12, tutorial_step() end, 5400, "the idle hint")
local hint = tutorial_step()
wait(60, "the idle hint's board in place before its picture")
shoot("idle_hint")
hide_tutorial_step(hint)
wait_until(function() return tutorial_step() == 4, tutorial_step() end, 7200, "the hint button's step")
wait(60, "the hint button's step and its glints before the picture")
shoot("hint_button")
hide_tutorial_step(4)
wait(30, "the hint button's step faded out before the first find")

-- Every item clicked once at its place, each when the panel names it, in the order this play
-- offers them.
for _ = 1, 10 do
    local item = next_asked_item()
    expect(item, "no item named on the panel with " .. ispy().found .. " of 10 found")
    click(item.x, item.y)
    wait_until(function()
        for _, now in ipairs(ispy_items()) do
            if now.id == item.id then return now.found end
        end
        return false
    end, 60, item.id .. " found by a click at " .. item.x .. ", " .. item.y)
    -- The panel names the next items once the found one has flown to it.
    wait_until(function() return ispy().found == 10 or next_asked_item() ~= nil end, 300, "the panel's next name")
    wait(20, "a third of a second between two finds")
end
wait_until(function() local s = ispy() return s.statistics, s.found .. " found" end, 1200, "the statistics screen")
expect_eq(ispy().found, 10, "the items found")
wait(120, "the statistics' caption flying in before its picture")
shoot("caption")
wait_until(function() return ispy().counted end, 5400, "the statistics counted up")
local shown = ispy()
-- Found items, time bonus, level bonus and no-hint bonus: a quick first level without hints.
expect_eq(shown.lines, 4, "the statistics screen's lines")
expect(shown.total > 0, "the level paid nothing")
wait(90, "the counted-up lines and the plate settled before the picture")
shoot("statistics")
click(512, 384) -- the statistics screen closes at a click anywhere
wait_until(function() local s = ispy() return not s or not s.statistics or s.closing end, 600,
           "the statistics screen closed")
return shown
