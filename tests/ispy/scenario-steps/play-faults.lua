-- Steps the play-faults scenarios share (loaded with loadfile; not a scenario of its own): the way
-- into the next level through the toolkit menu, the tutorial's steps hidden, the items found, the
-- pictures against their references. Returns them as a table.
local steps = {}

-- TEMPORARY until the shared kit lands.
if not start_new_player then
    function start_new_player(name)
        wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
        click(512, 384)
        wait_until(function() local n, placed = popup() return n == "NewPlayerNamePopup" and placed, n end, 600,
                   "the name question")
        type(name or "Player")
        key("Return")
        wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 600, "the tank settled")
    end
end

-- The screenshot, and every fourth pixel of it against the reference play-faults-<name>.png.
function steps.shot_against(name)
    local shot = screenshot("shots/" .. name .. ".png")
    expect_picture(crop_picture(shot, "shots/" .. name .. "-small.png", 0, 0, 1024, 768, 4),
                   "play-faults-" .. name .. ".png")
    return shot
end

function steps.popup_in_place(wanted)
    wait_until(function() local name, placed = popup() return name == wanted and placed, name end, 900, wanted)
end

-- From the tank, the toolkit menu's hidden-object button: the next level, its items loaded.
function steps.enter_level()
    click(976, 48)
    wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
    wait(30)
    click(752, 468)
    wait_until(function() local s = ispy() return s and s.items > 0 and s.found == 0 and not s.statistics,
                   s and s.level end, 1800, "the next level")
    return ispy()
end

function steps.step()
    local s = ispy()
    return s and s.tutorial_step or -1
end

-- The tutorial step that shows, if one does, hidden by a click once it takes one (a step ignores
-- clicks for its first two seconds). Each step stops the level's clock while it shows.
function steps.hide_open_step()
    local shown = steps.step()
    if shown == -1 then return false end
    wait(150)
    click(512, 518)
    wait_until(function() return steps.step() == -1, steps.step() end, 60, "tutorial step " .. shown .. " hidden")
    return true
end

local function next_asked()
    for _, item in ipairs(ispy_items()) do
        if item.asked and not item.found then return item end
    end
end

local function found(id)
    for _, now in ipairs(ispy_items()) do
        if now.id == id then return now.found end
    end
    return false
end

-- Every item clicked once at its place when the panel names it, until the statistics screen
-- shows; after_first (if given) runs once the first item is found.
function steps.find_all(after_first)
    local finds = 0
    while not ispy().statistics and ispy().found < ispy().items do
        steps.hide_open_step()
        local item
        wait_until(function()
            item = next_asked()
            return item ~= nil or ispy().statistics, ispy().found .. " of " .. ispy().items .. " found"
        end, 300, "an item named on the panel")
        if not item then break end
        click(item.x, item.y)
        -- A tutorial step that came up with the click holds it: hidden, the item is clicked again.
        wait_until(function() return found(item.id) or steps.step() ~= -1, steps.step() end, 60,
                   item.id .. " found by a click at " .. item.x .. ", " .. item.y)
        if not found(item.id) then
            steps.hide_open_step()
            click(item.x, item.y)
            wait_until(function() return found(item.id) end, 60, item.id .. " found after the tutorial step")
        end
        finds = finds + 1
        if finds == 1 and after_first then after_first() end
        expect(finds <= ispy().items, "more finds than items")
        wait_until(function() local s = ispy() return s.statistics or s.found == s.items or next_asked() ~= nil end,
                   300, "the panel's next name")
        wait(20)
    end
end

-- Waits until the tank screen shows and its panels settled.
function steps.tank_settled(limit)
    wait_until(function() local r, settled = regime() return ispy() == nil and r == "Tank" and settled, r end,
               limit or 900, "the tank settled")
end

return steps
