-- The steps the gallery's scenarios share (gallery-*.lua beside, in scenarios/): the gallery's
-- pictures and the hidden-object levels played for them. Loaded with
--   local gallery = assert(loadfile(scenario_file("../scenario-steps/gallery.lua")))()
-- Points are the window's pixels, rows from the top.
local gallery = {}

-- A picture of the gallery, "NN-name": the frame as drawn, under the run's gallery/ folder
-- (gallery-check.cmake gathers the parts' pictures under the build folder), compared pixel for
-- pixel with its picture in docs/gallery/, which BRINEMOOR_REFRESH_REFERENCES=1 writes over.
function gallery.picture(name)
    screenshot("gallery/" .. name .. ".png")
    expect_picture("gallery/" .. name .. ".png", "../../../../docs/gallery/" .. name .. ".png")
end

-- A tutorial step ignores the click that would hide it for its first two seconds.


-- Every item of the level clicked once at its place when the panel names it, until the level is
-- settled. The diver (mode 3) names three things a turn, and a find ends the turn.
function gallery.find_all(level)
    -- The list holds the level's shells too; found things may leave it.
    local listed = #ispy_items()
    local finds = 0
    while not ispy().statistics and ispy().found < ispy().items do
        hide_tutorial_step()
        local item
        wait_until(function()
            item = next_asked_item()
            return item ~= nil or ispy().statistics, ispy().found .. " of " .. ispy().items .. " found"
        end, 300, "an item named on the panel")
        if not item then break end
        click(item.x, item.y)
        -- A tutorial step that came up with the click holds it: hidden, the item is clicked again.
        wait_until(function() return item_found(item.id) or tutorial_step() ~= -1, tutorial_step() end, 60,
                   item.id .. " found by a click at " .. item.x .. ", " .. item.y)
        if not item_found(item.id) then
            hide_tutorial_step()
            click(item.x, item.y)
            wait_until(function() return item_found(item.id) end, 60, item.id .. " found after the tutorial step")
        end
        if level.mode == 3 then
            wait_until(function()
                local s = ispy()
                return s.statistics or s.found == s.items or not item_asked(item.id)
            end, 600, "the diver's next turn after " .. item.id)
        end
        -- Each turn finds another item: no more turns than the level has items.
        finds = finds + 1
        expect(finds <= listed, "more finds than items on " .. level.level)
        wait(20)
    end
end

-- The next hidden-object level from the tank through the toolkit menu; returns ispy() once its
-- items are there.
function gallery.enter_level(what)
    click(976, 48)
    wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
    wait(30)
    click(752, 468)
    wait_until(function() local s = ispy() return s and s.items > 0 and s.found == 0 and not s.statistics,
                   s and s.level end, 1800, what)
    return ispy()
end

-- The level's statistics counted up (a picture of them when named), closed by a click, and its
-- reward booked in the tank, which settles again. Returns the level's total.
function gallery.finish_level(level, picture)
    local money_before = money()
    wait_until(function() return ispy().statistics end, 1200, "the statistics screen of " .. level.level)
    wait_until(function() return ispy().counted end, 5400, "the statistics of " .. level.level .. " counted up")
    local total = ispy().total
    expect(total > 0, level.level .. " paid nothing")
    wait(90)
    if picture then gallery.picture(picture) end
    click(512, 384)
    wait_until(function() local s = ispy() return not s or not s.statistics or s.closing end, 600,
               "the statistics screen of " .. level.level .. " closed")
    wait_until(function() return money() == money_before + total, money() end, 3600,
               "the reward of " .. level.level .. " booked")
    wait_tank_settled()
    return total
end

return gallery
