-- frames: 30000
-- The tank screen's play button on the demo data, as a new player meets it: the big button of the
-- lower right corner hides the panels and starts the hidden-object mode; the level's tutorial steps
-- are closed with a click, every item is clicked at its place in the level, the statistics screen
-- is closed, and the tank screen comes back in its tank regime with the reward booked. Alt+F4 ends
-- the game; its next start (play.then) finds the money at the exit in the save written at the
-- shutdown. Each picture against its reference, every fourth pixel. Points are the window's pixels, rows from the top.
local function shot_against(name)
    return expect_shot(name, "play-" .. name .. ".png")
end

start_new_player()
wait_popup_closed("NewPlayerNamePopup")
expect_eq(money(), 500, "a new player's money")
wait(90, "the tools sliding in before the tank's picture")
shot_against("tank")

-- The play button of the lower right corner: the panels go, the hidden-object screen comes over
-- the tank with its first level.
press("TankLayer", "playISpy")
wait_until(function() local s = ispy() return s and s.items > 0, s and s.level end, 1800, "the hidden-object level")
expect_eq(regime(), "WithoutPanels", "the tank screen's regime under the hidden-object mode")
expect_eq(ispy().items, 10, "the level's items to find")

-- The welcome, the idle hint (step 1 or 12, by the side of the item it points at), the hint
-- button's step.
wait_until(function() return tutorial_step() == 0, tutorial_step() end, 1200, "the tutorial's welcome")
wait(60, "the welcome standing a second before its picture")
shot_against("hidden-object")
hide_tutorial_step(0)
wait_until(function() return tutorial_step() == 1 or tutorial_step() == 12, tutorial_step() end, 5400, "the idle hint")
hide_tutorial_step(tutorial_step())
wait_until(function() return tutorial_step() == 4, tutorial_step() end, 7200, "the hint button's step")
hide_tutorial_step(4)
wait(30, "the hint button's step gone before the first item")

-- Every item clicked once at its place, each when the panel names it.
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
    wait_until(function() return ispy().found == 10 or next_asked_item() ~= nil end, 300, "the panel's next name")
    wait(20, "the found item's flight before the next click")
end
wait_until(function() local s = ispy() return s.statistics and s.counted, s.found .. " found" end, 6600,
           "the statistics counted up")
local total = ispy().total
expect(total > 0, "the level paid nothing")
wait(90, "the statistics standing before the click that closes them")
click(512, 384) -- the statistics: a click anywhere closes them

-- The level's end: the hidden-object screen goes, the tank screen's regime comes back, the reward
-- falls into the tank as coins and the money counter books them as they arrive.
wait_until(function() return ispy() == nil, ispy() and ispy().level end, 1200, "the hidden-object screen gone")
wait_tank_settled(900)
wait_until(function() return money() == 500 + total, money() end, 3600, "the reward booked")
log("reward " .. total)
-- The money panel counts up to the booked sum.
wait(240, "the money counter counting up before the picture")
shot_against("back-in-tank")
expect_no_error_of({"PlayPanel", "TankWidget", "ISpyGoToTank", "TankLayerHandler", "PlayISpy"})
tell_next_start("money", money())
key_ends_game()
