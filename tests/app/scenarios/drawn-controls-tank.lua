-- frames: 4000
-- press() and widget_at() on the controls that the tank screen's panels draw and hit-test
-- themselves, on the demo data: the tank's name (where a press opens the rename box), the food
-- panel (its button, and with the jar in hand its box that takes the jar back), the design mode's
-- close button, and the backgrounds list's close button, upgrades and backgrounds. Each shown
-- control's point is on it (widget_at names it back), a point a player would take inside it (the
-- old raw points of the scenarios) names it too, and a hidden one answers "not shown": another
-- regime, the rename box or the upgrade's board over it, the store open, an upgrade bought. The
-- player starts as the modes scenario's does, 3000 coins at rank 2 (drawn-controls-tank.data.cmake).
-- Points are the window's pixels, rows from the top.

-- Until the control takes a press.
local function until_takes_press(layer, name, what)
    wait_until(function() return select(3, widget(layer, name)) end, 600, what)
end

start_new_player()
wait_tank_settled()

-- The tank: its name takes the press; the modes' controls are hidden.
local off_in_tank = {{"TankLayer", "closeDesignMode", hidden = true}, {"TankLayer", "closeDesignBackgroundMode", hidden = true},
                     {"TankLayer", "WildWest_Dunes", hidden = true}, {"TankLayer", "ListButtonDeepReef", hidden = true}}
expect_controls({{"TankLayer", "tankName", inside = {480, 33}}, table.unpack(off_in_tank)})
-- Its point lies in the middle of the name's box: a press there opens the rename box, which covers it.
press("TankLayer", "tankName")
wait_popup("RenameTankPopup")
expect_controls({{"TankLayer", "tankName", hidden = true}})
key("Escape")
wait_popup_closed("RenameTankPopup")
wait_tank_settled()
expect_controls({{"TankLayer", "tankName"}})
-- The open store covers the panels.
press("TankLayer", "StorePanel")
wait_until(function() return store() == "open", store() end, 600, "the store open")
expect_controls({{"TankLayer", "tankName", hidden = true}, {"TankLayer", "food", hidden = true}})
until_takes_press("TankLayer", "CloseStoreButton", "the store standing open")
press("TankLayer", "CloseStoreButton")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_tank_settled()

-- The food panel: its button takes the jar; with the jar in hand, the panel's box takes it back
-- (the jar's own button hidden then).
expect_controls({{"TankLayer", "food", inside = {160, 712}}})
press("TankLayer", "food")
until_takes_press("TankLayer", "food", "the jar in hand")
expect_controls({{"TankLayer", "food", inside = {130, 690}}, {"TankLayer", "FoodPanel", hidden = true}})
press("TankLayer", "food")
wait_until(function() return select(3, widget("TankLayer", "FoodPanel")) end, 120, "the jar back at its button")

-- The design mode: its close button (the tutorial step's click anywhere sent away first).
press("TankLayer", "designMode")
wait_regime("Design")
wait(60, "the design tutorial's step up a second, when a click sends it away")
click(500, 268) -- the tutorial step: a click anywhere
until_takes_press("TankLayer", "closeDesignMode", "the design mode's close button")
expect_controls({{"TankLayer", "closeDesignMode", inside = {978, 656}}, {"TankLayer", "tankName", hidden = true},
                 {"TankLayer", "closeDesignBackgroundMode", hidden = true}, {"TankLayer", "upgrade0", hidden = true},
                 {"TankLayer", "food", hidden = true}})
press("TankLayer", "closeDesignMode")
wait_regime("Tank")
expect_controls({{"TankLayer", "closeDesignMode", hidden = true}, {"TankLayer", "tankName"}})

-- The backgrounds list: its close button, the shown background's two upgrades and the two
-- backgrounds of the list.
press("TankLayer", "BackgroundsPanelButton")
wait_regime("Backgrounds")
wait(60, "the backgrounds tutorial's step up a second, when a click sends it away")
click(500, 268) -- the tutorial step: a click anywhere
until_takes_press("TankLayer", "upgrade1", "the upgrades' cards standing")
expect_controls({{"TankLayer", "closeDesignBackgroundMode", inside = {978, 656}},
                 {"TankLayer", "WildWest_Dunes", inside = {450, 510}}, {"TankLayer", "upgrade0", answer = "WildWest_Dunes"},
                 {"TankLayer", "BackgroundPanelUpgradeButtonWildWestWildWest_Dunes", answer = "WildWest_Dunes"},
                 {"TankLayer", "upgrade1", answer = "WildWest_Rays", inside = {572, 510}},
                 {"TankLayer", "ListButtonWildWest", inside = {437, 698}}, {"TankLayer", "background0", answer = "ListButtonWildWest"},
                 {"TankLayer", "ListButtonDeepReef", inside = {587, 698}},
                 {"TankLayer", "background1", answer = "ListButtonDeepReef"},
                 {"TankLayer", "closeDesignMode", hidden = true}, {"TankLayer", "tankName", hidden = true}})
expect_eq(widget("TankLayer", "upgrade2"), nil, "a third upgrade of the shown background")
expect_eq(widget("TankLayer", "background2"), nil, "a third background of the list")
-- The upgrade's press opens its buy board, which covers the list.
press("TankLayer", "WildWest_Dunes")
until_takes_press("BackgroundUpgradeBuyPopupLayer", "BuyBackgroundUpgradeOk", "the upgrade's buy board open")
expect_controls({{"TankLayer", "WildWest_Dunes", hidden = true}, {"TankLayer", "ListButtonDeepReef", hidden = true}})
press("BackgroundUpgradeBuyPopupLayer", "BuyBackgroundUpgradeOk")
wait_until(function() return not on_screen("BackgroundUpgradeBuyPopupLayer") end, 600, "the buy board closed")
-- Bought, the upgrade takes no press; the other one still does.
until_takes_press("TankLayer", "ListButtonDeepReef", "the list back under the pointer")
expect_eq(money(), 3000 - 300, "the money after the upgrade")
expect_controls({{"TankLayer", "WildWest_Dunes", hidden = true}, {"TankLayer", "WildWest_Rays", inside = {572, 510}},
                 {"TankLayer", "ListButtonDeepReef"}})
-- The list's background not bought opens the store on it.
press("TankLayer", "ListButtonDeepReef")
wait_until(function() return store() == "open", store() end, 600, "the store open on the background")
expect_controls({{"TankLayer", "ListButtonDeepReef", hidden = true}, {"TankLayer", "closeDesignBackgroundMode", hidden = true}})
until_takes_press("TankLayer", "CloseStoreButton", "the store standing open")
press("TankLayer", "CloseStoreButton")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_regime("Backgrounds")
expect_controls({{"TankLayer", "closeDesignBackgroundMode"}})
press("TankLayer", "closeDesignBackgroundMode")
wait_regime("Tank")
expect_controls({{"TankLayer", "tankName"}, table.unpack(off_in_tank)})
pass()
