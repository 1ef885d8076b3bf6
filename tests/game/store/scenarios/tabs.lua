-- frames: 20000
-- Every store tab on the demo data, through the window's own input: the first fish (into the
-- tank), the first decoration and the first plant (each carried out of the store and put down in
-- the tank with a click), the second background (bought, then put in through the install
-- question), the second aquarium; then the owned background the new tank does not show goes into
-- it through its question, and the first aquarium is gone back to through its question. On the
-- way a locked fish says the rank it needs, and every tab, buy popup and purchase is shot. The
-- player starts with 5000 coins at rank 3 (tabs.data.cmake); each tab's plate, shrunk to half, is
-- held against its reference beside the scenario, and the next start (tabs.then) reads the save
-- written at the shutdown. Points are the window's pixels, rows from the top.
local function tab_x(n) return 162 + 150 * n end
local TAB_Y = 230
local BUY_X, BUY_Y = 572, 566
local STORE_X, STORE_Y = 970, 368

local function settled()
    return function() local r, done = regime() return r == "Tank" and done, r end
end
local function open_store()
    wait_until(settled(), 1200, "the tank settled before the store")
    hover_press("TankLayer", "StorePanel", 2)
    wait_until(function() return store() == "open", store() end, 600, "the store open")
    wait(60)
end
local function closed_store()
    wait_until(function() return store() == "closed", store() end, 600, "the store closed")
    wait(60)
end
local function asked(name)
    return function() local shown, placed = popup() return shown == name and placed, shown end
end
-- A store's picture shots/<name>.png, and its plate (x 32..992, y 140..620 of the window) shrunk
-- to half against tabs-<name>.png beside the scenario.
local function shoot_plate(name)
    local shot = screenshot("shots/" .. name .. ".png")
    expect_picture(halve_picture(shot, "shots/small-" .. name .. ".png", 32, 140, 960, 480), "tabs-" .. name .. ".png")
end
-- A tab, shot once its name has shown over it, faded in, as the references show it.
local function shoot_tab(n, name)
    click(tab_x(n), TAB_Y)
    wait(90)
    shoot_plate(name)
end

enter_from_load_screen()
wait_until(asked("NewPlayerNamePopup"), 600, "the name question")
type("Player")
key("Return")
wait_until(settled(), 600, "the tank settled")
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120)
expect_eq(money(), 5000, "the player's coins")

-- The fish; the wheel scrolls the list on and back.
local fishes = #fish()
open_store()
shoot_plate("tab-fish")
wheel(STORE_X, STORE_Y, -1)
wait(48)
wheel(STORE_X, STORE_Y, 1)
wait(48)
-- A locked fish (rank 7 needed; the player has rank 3): its card says so, and a click shakes it.
click(662, 518)
wait(18)
shoot_plate("locked")
-- The first fish's name over its card while the mouse rests on it, a tab's name over the tab.
move(180, 378)
move(182, 368)
wait(60)
screenshot("shots/tooltip-fish.png")
move(tab_x(2), TAB_Y)
wait(72)
screenshot("shots/tooltip-tab.png")
click(182, 368)
wait(60)
-- The popup's female button.
click(374, 558)
wait(18)
screenshot("shots/popup-fish.png")
click(BUY_X, BUY_Y)
wait_until(function() return money() == 4900, money() end, 600, "the fish paid for")
closed_store()
wait_until(function() return #fish() == fishes + 1, #fish() end, 1200, "the bought fish in the tank")
wait(60)
screenshot("shots/bought-fish.png")

-- A decoration, carried out of the store and put down in the tank.
local decorations_before = #decorations()
open_store()
shoot_tab(2, "tab-decorations")
click(182, 368)
wait(60)
screenshot("shots/popup-decoration.png")
click(BUY_X, BUY_Y)
closed_store()
move(300, 468)
wait(30)
screenshot("shots/carried-decoration.png")
click(300, 508)
wait_until(function() return #decorations() > decorations_before, #decorations() end, 300, "the decoration put down")
wait(60)
screenshot("shots/bought-decoration.png")
-- The first decoration's achievement board comes over the store's corner for a few seconds: the
-- plants' tab is shot once it has gone.
wait(360)

-- A plant, the same way.
decorations_before = #decorations()
open_store()
shoot_tab(3, "tab-plants")
click(182, 368)
wait(60)
click(BUY_X, BUY_Y)
closed_store()
move(700, 468)
wait(30)
click(700, 508)
wait_until(function() return #decorations() > decorations_before, #decorations() end, 300, "the plant put down")
wait(60)
screenshot("shots/bought-plant.png")

-- The second background: bought, then put in through the install question; it opens the tank's
-- backgrounds mode, and Escape brings the tank back.
open_store()
shoot_tab(4, "tab-backgrounds")
click(189, 510)
wait(60)
screenshot("shots/popup-background.png")
click(BUY_X, BUY_Y)
wait_until(asked("InstallNewBackgroundPopup"), 600, "the install question")
wait(60)
screenshot("shots/install-background.png")
key("Return")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(function() local r, done = regime() return r ~= "Tank" and done, r end, 900, "the backgrounds mode")
wait(60)
screenshot("shots/bought-background.png")
key("Escape")
wait_until(settled(), 900, "the tank back from the backgrounds mode")
wait(60)

-- The second aquarium.
open_store()
shoot_tab(0, "tab-aquariums")
click(182, 518)
wait(60)
screenshot("shots/popup-tank.png")
click(BUY_X, BUY_Y)
closed_store()
wait(30)
screenshot("shots/bought-tank.png")

-- The owned background that the new tank does not show (it got one of the two at random) is put
-- in through its question; a click on the background in use only ticks it.
open_store()
click(tab_x(4), TAB_Y)
wait(72)
click(189, 360)
wait(30)
if popup() ~= "InstallThisBackgroundPopup" then
    click(189, 510)
end
wait_until(asked("InstallThisBackgroundPopup"), 300, "the owned background's question")
wait(30)
screenshot("shots/install-owned-background.png")
key("Return")
closed_store()
-- The first aquarium, owned, gone back to through its question.
open_store()
click(tab_x(0), TAB_Y)
wait(72)
click(182, 368)
wait_until(asked("InstallThisTankPopup"), 300, "the first aquarium's question")
wait(30)
key("Return")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(settled(), 1200, "the first tank settled")
wait(90)
screenshot("shots/back-in-tank-1.png")

-- The steps in their order.
expect_logged_in_order({"Store: Fish 7 needs rank 7", "Store: fish 0 bought for 100 coins", "Store: Beauty ",
                        " placed for ", "Store: Plant ", " placed for ", "Store: background DeepReef bought for 500 coins",
                        "Store: background DeepReef goes into the tank", "Store: tank 2 bought for 1500 coins",
                        "Store: the owned background ", "Store: over to tank 1"})
-- Each purchase once (the decorations twice: the rock and the weed), and what each cost: the coins
-- less all of it.
local charged = 0
for _, purchase in ipairs({{"Store: fish ", " bought for ", 1}, {"Tank: the decoration Decor_", " placed for ", 2},
                           {"Store: background ", " bought for ", 1}, {"Store: tank ", " bought for ", 1}}) do
    local count, line = 0, logged(purchase[1])
    while line do
        local text = log_line(line)
        local cost = text:find(purchase[2], 1, true) and text:match(" for (%d+) coins")
        if cost then
            count = count + 1
            charged = charged + tonumber(cost)
        end
        line = logged(purchase[1], line)
    end
    expect_eq(count, purchase[3], "the lines \"" .. purchase[1] .. "..." .. purchase[2] .. "\"")
end
expect_eq(money(), 5000 - charged, "the coins less the " .. charged .. " charged")
-- The names shown while the mouse rested on a fish card and on a tab.
expect(logged("Tooltip: SpeciesFish_0"), "no name over the first fish's card")
expect(logged("Tank screen: tooltip StoreBookmarkBeauty"), "no name over the decorations' tab")
for _, bad in ipairs({"LUA: Error in call", "Message box"}) do
    expect(not logged(bad), "the log has \"" .. bad .. "\"")
end
expect_no_error_of({"Store", "store", "Bookmark", "BuyPopup", "Price"})
local owned = log_line(logged("Store: the owned background ")):match("the owned background (%a+) goes into the tank")
expect(owned, "the owned background put into the new tank not named")
tell_next_start("money", money())
tell_next_start("owned-background", owned)
key_ends_game()
