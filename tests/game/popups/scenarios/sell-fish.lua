-- Selling a fish with the landing net on the demo data, through the window's own input: the net
-- on a swimming fish opens the sell-fish question with its price, Escape keeps the fish; the net
-- on a fish again and the question's Ok button sells it: the fish leaves the tank, its coins fall
-- and are collected with the plain cursor; the landing net's first sale is counted once. Alt+F4
-- ends the game, which saves: its next start (sell-fish.then/then.lua) finds the money after the
-- sale, the sale counted and the one fish kept. Points are the window's pixels, rows from the top.
start_new_player()
expect_eq(#fish(), 2, "the fish of the demo tank")
local money_before = money()

local function has_fish(name)
    for _, f in ipairs(fish()) do
        if f.name == name then return true end
    end
    return false
end
-- The landing net, then a press on the first fish that swims where the pointer reaches it: away
-- from the panels, and above the decorations of the floor (the net takes a decoration in front of
-- a fish); the question opens over the tank.
local function net_a_fish()
    press("TankLayer", "tankNet")
    wait(30, "the landing net taken before a fish is looked for")
    local netted
    wait_until(function()
        for _, f in ipairs(fish()) do
            if f.x > 60 and f.x < 860 and f.y > 140 and f.y < 420 then
                netted = f
                return true
            end
        end
        return false, #fish() .. " fish, none in reach"
    end, 600, "a fish in the net's reach")
    -- The pointer over the fish first, as a player's hand comes to it; the press where it swims now.
    move(netted.x, netted.y)
    wait(1, "the pointer's move over the fish taken")
    local x, y = fish_place(netted.name)
    expect(x, "the fish " .. netted.name .. " left the tank")
    click(x, y)
    wait_until(function() local name, placed = popup() return name == "SellFishPopup" and placed, name end, 300,
               "the sell-fish question for " .. netted.name)
    return netted.name
end

-- The first catch: the question with its price; Escape keeps the fish.
local kept = net_a_fish()
move(40, 68)
wait(60, "a second of the question, the pointer aside, before its picture")
screenshot("shots/question.png")
key("Escape")
wait_until(function() return not popup() end, 300, "the question closed")
expect_eq(#fish(), 2, "the fish after Cancel")
expect(has_fish(kept), "the fish " .. kept .. " kept after Cancel")
expect_eq(money(), money_before, "the money after Cancel")
expect_eq(player_int("LandingNetFirstCount"), 0, "the landing net's sales after Cancel")
wait_tank_settled()

-- The second catch: its Ok button sells the fish.
local sold = net_a_fish()
move(40, 68)
wait(60, "a second of the question, the pointer aside, before its picture")
screenshot("shots/question-2.png")
press("SellFishPopupLayer", "SellFishPopupOk")
wait_until(function() return not has_fish(sold) end, 600, "the fish " .. sold .. " sold")
log("sold " .. sold)
expect_eq(#fish(), 1, "the fish after the sale")
expect_eq(player_int("LandingNetFirstCount"), 1, "the landing net's sales after Ok")
wait(60, "a second of the tank after the sale before its picture")
screenshot("shots/sold.png")

-- The plain cursor collects the sale's coins once they lie still on the floor: each one that no
-- button of the panels covers.
press("TankLayer", "cursor")
wait_until(function() return #coins() > 0, #coins() end, 600, "the sale's coins")
wait_coins_still()
click_coins(3)
wait_until(function() return money() > money_before, money() end, 900, "the coins booked")
local counted, steady = money(), 0
wait_until(function()
    steady = (money() == counted and #coins() == 0) and steady + 1 or 0
    counted = money()
    return steady >= 120, counted .. " coins, " .. #coins() .. " in the tank"
end, 1800, "all the sale's coins booked")
screenshot("shots/paid.png")
log("money " .. money() .. ", kept " .. fish()[1].name)
expect_eq(player_int("LandingNetFirstCount"), 1, "the landing net's sales, counted once")
expect(not logged("Lua error"), "a script failed at line " .. tostring((logged("Lua error"))))
expect_no_errors()
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
