-- frames: 4000
-- Escape in the open store, on the demo data, through the window's own input: with the decorations'
-- tab shown (its first card the rock, whose card a press turns into a buy popup) Escape closes the
-- store as its close button does and opens no buy popup on the way, not for a frame; with a buy
-- popup standing open Escape sends the popup away as its no button does and leaves the store open.
-- The new player starts with the demo's 500 coins. The store's controls are pressed by their names
-- in the store file.

-- Whether the store's control takes a press now.
local function shown(name)
    local _, _, on = widget("TankLayer", name)
    return on
end
local function opened() return store_buy_popups().opened end
-- Until the store is closed, failing at any frame on the way in which a buy popup shows.
local function closes_without_popup(what)
    wait_until(function()
        local popups = store_buy_popups()
        expect(popups.shown == nil, "a buy popup shows for " .. tostring(popups.shown) .. " while " .. what)
        return store() == "closed", store()
    end, 600, what)
end
local function open_decorations()
    wait_tank_settled(1200)
    hover_press("TankLayer", "StorePanel", 2)
    wait_until(function() return store() == "open", store() end, 600, "the store open")
    -- The store opens on the tab it showed last; the tab showing takes no press of its own.
    wait_until(function() return shown("bookmarkBeauty") or shown("Decor_Rock") end, 120,
               "the store's tabs taking presses")
    if not shown("Decor_Rock") then
        press("TankLayer", "bookmarkBeauty")
    end
    wait_until(function() return shown("Decor_Rock") end, 120, "the decorations' tab showing the rock")
    wait(30, "the tab's cells still")
end

start_new_player()
expect_eq(store_buy_popups().opened, 0, "buy popups before the store opened")

-- The decorations shown, no popup: Escape closes the store, and no buy popup opened.
open_decorations()
expect_eq(opened(), 0, "buy popups while the tab came up")
key("Escape")
closes_without_popup("Escape closes the store")
expect_eq(opened(), 0, "buy popups opened by Escape over the decorations' cards")
wait_tank_settled()

-- The rock's buy popup open: Escape takes it away as its no button does; the store stays open
-- until the next Escape, which again opens none.
open_decorations()
press("TankLayer", "Decor_Rock")
wait_until(function() return shown("StoreBuyDecorationPopupNo") end, 120, "the rock's buy popup open")
expect_eq(opened(), 1, "buy popups once the rock's card was pressed")
expect_eq(store_buy_popups().shown, "Beauty", "the tab whose buy popup shows")
key("Escape")
wait_until(function() return store_buy_popups().shown == nil, store_buy_popups().shown end, 120,
           "the buy popup gone after Escape")
expect_eq(store(), "open", "the store after Escape over the buy popup")
wait_until(function() return shown("Decor_Rock") end, 120, "the cells taking presses again")
key("Escape")
closes_without_popup("the second Escape closes the store")
expect_eq(opened(), 1, "buy popups after the second Escape")
wait_tank_settled()
expect_eq(money(), 500, "the coins: nothing bought")
pass()
