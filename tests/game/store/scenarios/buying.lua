-- frames: 12000
-- The store on the demo data, through the window's own input: opened from the tank screen, a fish
-- bought with enough coins comes into the tank; the same fish, double-clicked, opens its popup once
-- and is refused once the coins are short; the developer's B and wheel buy the first decoration,
-- the rock for 40, which the store hands over when it next closes (over an open buy popup, which
-- goes at once) and a click puts into the tank; Alt+F4 ends the game. The player starts with 150
-- coins and two fish, developer mode on (buying.data.cmake); the next start, buying.then, reads
-- back the save written at the shutdown. The store's controls are pressed by their names in the
-- store file (the first fish's cell is "0", its species); points are the window's pixels, rows from
-- the top.
-- Whether the store's control takes a press now.
local function shown(name)
    local _, _, on = widget("TankLayer", name)
    return on
end

local function settled()
    return function() local r, done = regime() return r == "Tank" and done, r end
end
local function asked(name)
    return function() local shown, placed = popup() return shown == name and placed, shown end
end
local function open_store()
    wait_until(settled(), 1200, "the tank settled before the store")
    hover_press("TankLayer", "StorePanel", 2)
    wait_until(function() return store() == "open", store() end, 600, "the store open")
    wait(90, "the store's opening played out, its cells still")
end

enter_from_load_screen()
wait_until(asked("NewPlayerNamePopup"), 600, "the name question")
type("Player")
key("Return")
wait_until(settled(), 600, "the tank settled")
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120, "the new tank's first moments before its picture")
expect_eq(money(), 150, "the player's coins")
expect_eq(#fish(), 2, "the player's fish")
screenshot("shots/tank.png")

-- The first fish, made male in its popup (it comes with a sex drawn by lot, its button inactive:
-- the other one is pressed first, then the male one), bought.
open_store()
screenshot("shots/store.png")
press("TankLayer", "0")
wait(48, "the fish's buy popup opening before its picture")
screenshot("shots/popup.png")
expect(not shown("StoreBuyFishPopupFemale") or not shown("StoreBuyFishPopupMale"), "both sex buttons take a press")
if shown("StoreBuyFishPopupFemale") then
    press("TankLayer", "StoreBuyFishPopupFemale")
    wait_until(function() return shown("StoreBuyFishPopupMale") end, 60, "the female chosen, the male button active")
end
press("TankLayer", "StoreBuyFishPopupMale")
wait_until(function() return shown("StoreBuyFishPopupFemale") end, 60, "the male chosen, the female button active")
expect(logged("Store: the fish to buy is Male"), "the fish to buy not made male")
press("TankLayer", "StoreBuyFishPopupBuy")
wait_until(function() return money() == 50, money() end, 600, "the fish paid for")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(function() return #fish() == 3, #fish() end, 1200, "the bought fish in the tank")
-- The fish bought last turns to the player and smiles at its new home (a wait while its smile
-- lasts).
local newest
for _, f in ipairs(fish()) do
    if f.name ~= "Sunny" and f.name ~= "Dot" then newest = f.name end
end
expect(newest, "no new fish beside Sunny and Dot")
local turned = false
wait_until(function()
    local action = fish_does(newest).action
    turned = turned or action == "Init_ACTION_TURNING"
    return turned and action == "Action_WAIT", action
end, 900, "the newest fish turned to the player and smiling")
wait(60, "a second of its smile before the picture")
screenshot("shots/bought.png")

-- A double click on the card: its second press counts as one more press, which the popup that the
-- first click opened takes for its own; the popup opens once. Its buy button refuses the fish.
open_store()
double_press("TankLayer", "0")
wait_until(function() return shown("StoreBuyFishPopupBuy") end, 120, "the fish's buy popup open")
press("TankLayer", "StoreBuyFishPopupBuy")
wait(30, "the refusal's warning rising before its picture")
screenshot("shots/refused.png")
wait(60, "the refusal's warning fading before No")
press("TankLayer", "StoreBuyFishPopupNo")
wait_until(function() return shown("0") end, 120, "the buy popup closed, the cells back")
press("TankLayer", "CloseStoreButton")
wait_until(function() return store() == "closed", store() end, 600, "the store closed again")
wait_until(settled(), 600, "the tank settled after the store")
expect_eq(money(), 50, "the coins after the refusal")

-- Developer mode: B held and the wheel turned up over the water buy the store's first decoration
-- as its buy button would. The store hands it to the tank when it next closes (here by its close
-- button, over an open buy popup, which goes at once); then it follows the mouse, and a click puts
-- it in.
move(512, 348)
key_down("b")
wheel(512, 348, 1)
key_up("b")
wait(30, "the developer's purchase taken before the store opens")
open_store()
press("TankLayer", "0")
wait_until(function() return shown("StoreBuyFishPopupBuy") end, 120, "the fish's buy popup open")
press("TankLayer", "CloseStoreButton")
wait_until(function() return store() == "closed", store() end, 600, "the store closed over the popup")
move(520, 438)
wait(30, "the rock following the mouse into the tank")
-- The rock is paid for once it is put down.
expect_eq(money(), 50, "the coins while the rock hangs on the mouse")
-- Put down where the pointer stands: a place in the water.
click(512, 468)
wait_until(function() return money() == 10, money() end, 300, "the rock put down and paid for")
wait(60, "the rock settled before the picture")
screenshot("shots/developer-decoration.png")

expect_logged_in_order({"Store: fish 0 bought for 100 coins", "Store: a double click presses once more",
                        "Store: not enough money for Fish 0", "Store: the developer buys the first decoration",
                        "Store: the buy popup opens for Beauty Decor_Rock", "Store: Beauty Decor_Rock taken to the tank",
                        "Store: the buy popup of Fish 0 closes at once",
                        "Tank: the decoration Decor_Rock placed for 40 coins"})
-- One fish bought; the double click opened the fish's popup once: one opening on each visit (the
-- third closed with the store); one rock placed, beside the demo's.
local _, bought = logged(" bought for ")
expect_eq(bought, 1, "the purchases")
local _, openings = logged("Store: the buy popup opens for Fish 0")
expect_eq(openings, 3, "the fish's popup's openings")
local _, placed = logged("Tank: the decoration Decor_Rock placed for")
expect_eq(placed, 1, "the rocks placed")
local rocks = 0
for _, d in ipairs(decorations()) do
    if d.name:find("Decor_Rock", 1, true) or d.type:find("Decor_Rock", 1, true) then rocks = rocks + 1 end
end
expect_eq(rocks, 2, "the rocks in the tank, the demo's and the bought one")
expect_eq(#fish(), 3, "the fish in the tank")
expect_no_error_of({"Store", "store", "Bookmark", "BuyPopup"})
key_ends_game()
