-- frames: 9000
-- A decoration bought on the demo data, through the window's own input: carried from the store, the
-- tip "Cancel" in white beside it, which is gone once it is put down; out of the view, the
-- placement marker over it. Two notches of the wheel while it is carried make it bigger, and its
-- panel's turn button mirrors it once it is put down; its price counts towards the decorations
-- achievement, which it does not complete. The next start, decoration-buy.then, reads back the
-- bought decoration's size and mirroring from the save written at the shutdown. Points are the window's pixels, rows from the top.
local function settled()
    return function() local r, done = regime() return r == "Tank" and done, r end
end

enter_from_load_screen()
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_until(settled(), 600, "the tank settled")
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120, "two seconds of the new player's tank")
local coins = money()
-- How many decorations of each name the tank holds.
local function counted()
    local counts = {}
    for _, d in ipairs(decorations()) do counts[d.name] = (counts[d.name] or 0) + 1 end
    return counts
end
local before = counted()

-- The store's decorations tab, its first card, the buy popup's buy button.
wait_until(settled(), 1200, "the tank settled before the store")
hover_press("TankLayer", "tankStore", 2)
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(60, "the store's second before its decorations tab")
press("TankLayer", "bookmarkBeauty")
wait(72, "the decorations tab's cards coming in")
press("TankLayer", "item0")
wait_takes_press("TankLayer", "StoreBuyDecorationPopupBuy", 60, "the decoration's buy popup taking its buy button")
press("TankLayer", "StoreBuyDecorationPopupBuy")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait(60, "a second of the tank after the store closed, the decoration in hand")
move(300, 468)
wait(36, "the carried decoration following the pointer before the picture")
screenshot("shots/carried.png")
-- Two notches of the wheel up while it is carried make it two size steps bigger.
wheel(300, 468, 1)
wait(12, "the wheel's first notch taken")
wheel(300, 468, 1)
wait(24, "the wheel's second notch taken")
-- Down past the floor: out of the view.
move(300, 618)
move(300, 748)
move(300, 766)
wait(36, "the carried decoration following the pointer out of the view before the picture")
screenshot("shots/outside.png")
move(300, 618)
move(300, 468)
wait(36, "the carried decoration back in the view")
expect_eq(money(), coins, "the coins while the decoration is carried")
-- Put down where the pointer stands: a place in the water.
click(300, 468)
wait_until(function() return money() < coins, money() end, 300, "the decoration put down and paid for")
wait(60, "a second of the put-down decoration and its open panel")
-- One decoration pays less than the 200 coins the decorations achievement asks for: no board says
-- it is done (the trophies show how far it has come).
expect_eq(achievement_board(), "none", "the achievement boards after one decoration")
expect_logged_in_order({"Store: Beauty ", " placed for "})
local bought
for name, count in pairs(counted()) do
    if count > (before[name] or 0) then bought = name end
end
expect(bought, "no new decoration in the tank")
move(40, 68)
wait(18, "the pointer resting at the top left before the picture")
screenshot("shots/placed.png")
-- The open decoration panel's turn button (the third) mirrors the bought decoration.
press("TankLayer", "rotateButton")
wait(36, "the turn button's mirroring before the picture")
screenshot("shots/mirrored.png")
-- The tip's white letters beside the carried decoration (right of and below the pointer), gone once
-- it is put down: the put-down picture is taken with the pointer moved to the top left, and the
-- place beside it must have no tip (the place of the put-down decoration is no test: the stars of
-- the purchase fall past it with their white "click to collect" labels).
local function white(shot, x, y, width, height)
    return range_share("shots/" .. shot .. ".png", x, y, width, height, 217, 255, 217, 255, 217, 255)
end
local tipped, untipped = white("carried", 290, 492, 140, 40), white("placed", 30, 92, 140, 40)
expect(tipped > 3 and untipped < 1, "no cancel tip beside the carried decoration: " .. tipped .. " thousandths white "
       .. "carried, " .. untipped .. " put down")
-- The marker's red over the decoration out of the view, at the bottom edge of the window.
local function red(shot)
    return range_share("shots/" .. shot .. ".png", 180, 728, 240, 40, 179, 255, 0, 76, 0, 76)
end
local marked, unmarked = red("outside"), red("carried")
expect(marked > 10 and unmarked == 0, "no placement marker over the decoration out of the view: " .. marked
       .. " thousandths red outside, " .. unmarked .. " inside")
expect(not logged("Decorations.xml error"), "a decorations error")
expect(not logged("LUA: Error in call"), "a script error")
-- The price is the decorations achievement's progress towards its 200 coins (it lasts one session,
-- so the save at the exit holds it but a next start counts from 0 again).
local decorations_achievement = achievement(2)
expect(decorations_achievement, "no decorations achievement")
local progress = decorations_achievement.progress
expect(progress > 0 and progress < 200, "the decorations achievement does not hold the price paid: " .. progress)
tell_next_start("bought", bought)

expect_game_end(600)
key("alt+F4")
wait(600, "the Alt+F4's save and end")
