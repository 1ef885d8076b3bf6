-- frames: 20000
-- Every store tab on the demo data, through the window's own input: the first fish (into the
-- tank), the first decoration and the first plant (each carried out of the store and put down in
-- the tank with a click), the second background (bought, then put in through the install
-- question), the second aquarium; then the owned background the new tank does not show goes into
-- it through its question, and the first aquarium is gone back to through its question. On the
-- way a locked fish says the rank it needs, and every tab, buy popup and purchase is shot. The
-- player starts with 5000 coins at rank 3 (tabs.data.cmake); each tab's plate, shrunk to half, is
-- held against its reference beside the scenario, and the next start (tabs.then) reads the save
-- written at the shutdown. The store's tabs, cells and buttons are pressed by their names in the
-- store file (a cell by its item's id: "0" the first fish, "2" the second aquarium); points are the
-- window's pixels, rows from the top.
local function tab_x(n) return 162 + 150 * n end
local TAB_Y = 230
local STORE_X, STORE_Y = 970, 368

-- Whether the store's control takes a press now.
local function shown(name)
    local _, _, on = widget("TankLayer", name)
    return on
end

local function settled()
    return function() local r, done = regime() return r == "Tank" and done, r end
end
local function open_store()
    wait_until(settled(), 1200, "the tank settled before the store")
    hover_press("TankLayer", "StorePanel", 2)
    wait_until(function() return store() == "open", store() end, 600, "the store open")
    wait(60, "the store's opening played out, its cells faded in")
end
local function closed_store()
    wait_until(function() return store() == "closed", store() end, 600, "the store closed")
    wait(60, "the tank's controls back after the store")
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
local function shoot_tab(tab, name)
    press("TankLayer", "bookmark" .. tab)
    wait(90, "the tab's name shown over it and its cells faded in before the plate")
    shoot_plate(name)
end

enter_from_load_screen()
wait_until(asked("NewPlayerNamePopup"), 600, "the name question")
type("Player")
key("Return")
wait_until(settled(), 600, "the tank settled")
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120, "the new tank's first moments")
expect_eq(money(), 5000, "the player's coins")

-- The fish; the wheel scrolls the list on and back.
local fishes = #fish()
open_store()
shoot_plate("tab-fish")
wheel(STORE_X, STORE_Y, -1)
wait(48, "the list scrolled on")
wheel(STORE_X, STORE_Y, 1)
wait(48, "the list scrolled back before the locked card is pressed")
-- A locked fish (rank 7 needed; the player has rank 3): its card says so, and a click shakes it.
press("TankLayer", "7")
wait(18, "the locked card's shake under way before the plate")
shoot_plate("locked")
-- The first fish's name over its card while the mouse rests on it, a tab's name over the tab.
move(180, 378)
move(182, 368)
wait(60, "the pointer resting on the card until its name shows")
screenshot("shots/tooltip-fish.png")
move(tab_x(2), TAB_Y)
wait(72, "the pointer resting on the tab until its name shows")
screenshot("shots/tooltip-tab.png")
press("TankLayer", "0")
wait(60, "the fish's buy popup opening")
-- The fish comes male or female by lot: the chosen button takes no press, the other one does. A
-- click on the female button chooses the female whichever came (the picture shows the popup so),
-- where the tank's fish that heed the pointer and its presses in the plates below expect it (a move
-- alone, or a press elsewhere, would move them).
local function takes(name) return select(3, widget("TankLayer", name)) == true end
expect(takes("StoreBuyFishPopupFemale") ~= takes("StoreBuyFishPopupMale"),
       "the fish's popup does not show one of the two chosen")
click(374, 558)
wait(18, "the click taken before the popup's picture")
expect(not takes("StoreBuyFishPopupFemale") and takes("StoreBuyFishPopupMale"),
       "the fish's popup does not show the female chosen after its click")
screenshot("shots/popup-fish.png")
press("TankLayer", "StoreBuyFishPopupBuy")
wait_until(function() return money() == 4900, money() end, 600, "the fish paid for")
closed_store()
wait_until(function() return #fish() == fishes + 1, #fish() end, 1200, "the bought fish in the tank")
wait(60, "the bought fish swimming in before the picture")
screenshot("shots/bought-fish.png")

-- A decoration, carried out of the store and put down in the tank.
local decorations_before = #decorations()
open_store()
shoot_tab("Beauty", "tab-decorations")
press("TankLayer", "item0")
wait(60, "the decoration's buy popup opening before its picture")
screenshot("shots/popup-decoration.png")
press("TankLayer", "StoreBuyDecorationPopupBuy")
closed_store()
move(300, 468)
wait(30, "the decoration following the mouse before its picture")
screenshot("shots/carried-decoration.png")
-- Put down: a place in the water.
click(300, 508)
wait_until(function() return #decorations() > decorations_before, #decorations() end, 300, "the decoration put down")
wait(60, "the decoration settled before the picture")
screenshot("shots/bought-decoration.png")
-- The first decoration's achievement board comes over the store's corner for a few seconds: the
-- plants' tab is shot once it has gone.
wait(360, "the first decoration's achievement board come and gone before the plants' tab")

-- A plant, the same way.
decorations_before = #decorations()
open_store()
shoot_tab("Plant", "tab-plants")
press("TankLayer", "item0")
wait(60, "the plant's buy popup opening")
press("TankLayer", "StoreBuyDecorationPopupBuy")
closed_store()
move(700, 468)
wait(30, "the plant following the mouse")
-- Put down: a place in the water.
click(700, 508)
wait_until(function() return #decorations() > decorations_before, #decorations() end, 300, "the plant put down")
wait(60, "the plant settled before the picture")
screenshot("shots/bought-plant.png")

-- The second background: bought, then put in through the install question; it opens the tank's
-- backgrounds mode, and Escape brings the tank back.
open_store()
shoot_tab("Background", "tab-backgrounds")
press("TankLayer", "DeepReef")
wait(60, "the background's buy popup opening before its picture")
screenshot("shots/popup-background.png")
press("TankLayer", "StoreBuyBackgroundPopupBuy")
wait_until(asked("InstallNewBackgroundPopup"), 600, "the install question")
wait(60, "the install question's opening before its picture")
screenshot("shots/install-background.png")
key("Return")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(function() local r, done = regime() return r ~= "Tank" and done, r end, 900, "the backgrounds mode")
wait(60, "the backgrounds mode shown a second before its picture")
screenshot("shots/bought-background.png")
key("Escape")
wait_until(settled(), 900, "the tank back from the backgrounds mode")
wait(60, "the tank a second back before the store")

-- The second aquarium.
open_store()
shoot_tab("Tank", "tab-aquariums")
press("TankLayer", "2")
wait(60, "the aquarium's buy popup opening before its picture")
screenshot("shots/popup-tank.png")
press("TankLayer", "StoreBuyTankPopupBuy")
closed_store()
wait(30, "the new tank's first frames before its picture")
screenshot("shots/bought-tank.png")

-- The owned background that the new tank does not show (it got one of the two at random) is put
-- in through its question; a click on the background in use only ticks it.
open_store()
press("TankLayer", "bookmarkBackground")
wait_until(function() return shown("WildWest") end, 120, "the backgrounds' cells")
press("TankLayer", "WildWest")
wait(30, "the question (or the tick) of the first background")
if popup() ~= "InstallThisBackgroundPopup" then
    press("TankLayer", "DeepReef")
end
wait_until(asked("InstallThisBackgroundPopup"), 300, "the owned background's question")
wait(30, "the question's opening before its picture")
screenshot("shots/install-owned-background.png")
key("Return")
closed_store()
-- The first aquarium, owned, gone back to through its question.
open_store()
press("TankLayer", "bookmarkTank")
wait_until(function() return shown("1") end, 120, "the aquariums' cells")
press("TankLayer", "1")
wait_until(asked("InstallThisTankPopup"), 300, "the first aquarium's question")
wait(30, "the question's opening before Return")
key("Return")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(settled(), 1200, "the first tank settled")
wait(90, "the first tank a moment back before its picture")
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
