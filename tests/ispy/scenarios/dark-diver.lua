-- frames: 40000
-- The rest of the demo's round of hidden-object levels, for a player with five levels behind
-- (dark-diver.setup.cmake): the dark level and the diver, each from the tank through the toolkit
-- menu, its start popup closed by a click, every item clicked once when the panel names it (the
-- diver names three a turn, a find ends the turn), the statistics counted up and closed, and the
-- reward's coins booked in the tank. dark-diver.check.cmake reads the log, the save and the files
-- the run left.

wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
click(512, 384)
wait_until(function() return load_screen() == "none", load_screen() end, 600, "the load screen to go")
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_until(function() return player() == "Player", player() end, 300, "the answer taken")
wait_tank_settled()
expect_eq(player_int("AbsoluteLevelNumber"), 5, "the levels behind the player")


for n = 5, 6 do
    local money_before = money()
    click(976, 48)
    wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
    wait(30)
    click(752, 468)
    wait_until(function() local s = ispy() return s and s.items > 0 and s.found == 0 and not s.statistics,
                   s and s.level end, 1800, "level " .. n)
    local level = ispy()
    log("level " .. n .. " is " .. level.level .. " in mode " .. level.mode)
    -- The dark (mode 5), then the diver (mode 3); one scene may serve both.
    expect_eq(level.mode, n == 5 and 5 or 3, "level " .. n .. "'s mode")
    wait(120)
    screenshot("shots/level" .. n .. "-start.png")
    -- The start popup of a special mode: a click closes it and the timer starts.
    wait(60)
    screenshot("shots/level" .. n .. "-popup.png")
    click(512, 384)
    wait(120)
    hide_tutorial_step()
    screenshot("shots/level" .. n .. "-playing.png")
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
        -- The diver (mode 3): a find ends the turn, and the next turn names new things.
        if level.mode == 3 then wait_until(function()
            local s = ispy()
            if s.statistics or s.found == s.items then return true end
            for _, now in ipairs(ispy_items()) do
                if now.id == item.id then return not now.asked end
            end
            return true
        end, 600, "the diver's next turn after " .. item.id) end
        finds = finds + 1
        expect(finds <= level.items, "more finds than items on " .. level.level)
        wait(20)
    end
    screenshot("shots/level" .. n .. "-played.png")
    wait_until(function() return ispy().statistics end, 1200, "the statistics screen")
    wait_until(function() return ispy().counted end, 5400, "the statistics counted up")
    local total = ispy().total
    expect(total > 0, level.level .. " paid nothing")
    wait(90)
    screenshot("shots/level" .. n .. "-statistics.png")
    click(512, 384)
    wait_until(function() local s = ispy() return not s or not s.statistics or s.closing end, 600,
               "the statistics screen closed")
    wait_until(function() return money() == money_before + total, money() end, 3600, "the reward booked")
    wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 600, "the tank again")
    wait(30)
    screenshot("shots/level" .. n .. "-tank.png")
end
pass()
