-- Steps the play-faults scenarios share (loaded with loadfile; not a scenario of its own): the way
-- into the next level through the toolkit menu, the tutorial's steps hidden, the items found, the
-- way back to the tank. Returns them as a table.
local steps = {}

-- From the tank, the toolkit menu's hidden-object button: the next level, its items loaded.
function steps.enter_level()
    enter_hidden_object_from_tank()
    wait_until(function() local s = ispy() return s and s.items > 0 and s.found == 0 and not s.statistics,
                   s and s.level end, 1800, "the next level")
    return ispy()
end

steps.step = tutorial_step

-- The tutorial step that shows, if one does, hidden by a click once it takes one; whether one
-- showed. Each step stops the level's clock while it shows.
function steps.hide_open_step()
    if tutorial_step() == -1 then return false end
    hide_tutorial_step()
    return true
end



-- Every item clicked once at its place when the panel names it, until the statistics screen
-- shows; after_first (if given) runs once the first item is found.
function steps.find_all(after_first)
    local finds = 0
    while not ispy().statistics and ispy().found < ispy().items do
        steps.hide_open_step()
        local item
        wait_until(function()
            item = next_asked_item()
            return item ~= nil or ispy().statistics, ispy().found .. " of " .. ispy().items .. " found"
        end, 300, "an item named on the panel")
        if not item then break end
        click(item.x, item.y)
        -- A tutorial step that came up with the click holds it: hidden, the item is clicked again.
        wait_until(function() return item_found(item.id) or steps.step() ~= -1, steps.step() end, 60,
                   item.id .. " found by a click at " .. item.x .. ", " .. item.y)
        if not item_found(item.id) then
            steps.hide_open_step()
            click(item.x, item.y)
            wait_until(function() return item_found(item.id) end, 60, item.id .. " found after the tutorial step")
        end
        finds = finds + 1
        if finds == 1 and after_first then after_first() end
        expect(finds <= ispy().items, "more finds than items")
        wait_until(function() local s = ispy() return s.statistics or s.found == s.items or next_asked_item() ~= nil end,
                   300, "the panel's next name")
        wait(20, "a third of a second between two finds")
    end
end

-- Back from the hidden-object screen: until it has gone and the tank has settled.
function steps.back_in_tank(limit)
    wait_until(function() return ispy() == nil end, limit or 900, "the hidden-object screen gone")
    wait_tank_settled(limit or 900)
end

return steps
