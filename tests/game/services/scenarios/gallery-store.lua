-- frames: 12000
-- gallery: ^(3[1-6]|5[6-8])- 9
-- The gallery's store and toolkit-menu pictures, 31 to 36 and 56 to 58, from the tank of a new
-- player: the store's tabs one after the other (aquariums, decorations, plants, backgrounds), the
-- buy popup of the first fish (closed with its no button, nothing bought), the store closed by its
-- close button; then the toolkit menu's game-mode popup, which asks for a choice (Timed takes it
-- away), the fish view (left by its close button), the price error (Ok) and the lost life (its
-- first button). Each picture is compared with its picture in docs/gallery/ (the driver gathers
-- them, its "-- gallery:" line); the mode chosen, the menu's money counter has counted up its
-- reward, and no ERROR line came on the way. Points are the window's pixels, rows from the top.
local gallery = assert(loadfile(scenario_file("../scenario-steps/gallery.lua")))()
start_new_player()
-- The pointer leaves the water, where a fish under it would answer with a speech bubble.
move(40, 68)
wait(90, "a second and a half of the new player's tank before the store")

-- A popup answered: gone, and the menu on top again.
local function popup_gone(wanted)
    wait_popup_closed(wanted, 300)
    wait_until(function() return top_layer() == "DemoMenu", top_layer() end, 300, "the menu after " .. wanted)
end

-- The store's tabs stand along its top (aquariums, fish, decorations, plants, backgrounds); the
-- pointer leaves each tab, whose name would stand over it as a tooltip.
press("TankLayer", "StorePanel")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90, "a second and a half of the open store before its tabs")
for _, tab in ipairs({ { "bookmarkTank", "31-store-aquariums" }, { "bookmarkBeauty", "32-store-decorations" },
                       { "bookmarkPlant", "33-store-plants" }, { "bookmarkBackground", "34-store-backgrounds" } }) do
    press("TankLayer", tab[1])
    move(560, 148)
    wait(90, "a second and a half of the tab before its picture")
    gallery.picture(tab[2])
end

-- The fish tab's first card: its buy popup moves in over the store; its no button buys nothing,
-- and the store's close button takes a click once the popup has gone.
press("TankLayer", "bookmarkFish")
wait(72, "the fish tab's cards coming in")
press("TankLayer", "item0")
wait_takes_press("TankLayer", "StoreBuyFishPopupNo", 90, "the fish's buy popup taking its no button")
gallery.picture("35-buy-popup")
press("TankLayer", "StoreBuyFishPopupNo")
wait_takes_press("TankLayer", "item0", 72, "the buy popup gone from over the first card")
press("TankLayer", "CloseStoreButton")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
expect_eq(money(), 500, "the money after the buy popup's no")
wait(90, "a second and a half of the tank after the store closed")

-- The toolkit menu's game-mode popup: Timed answers it.
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60, "the toolkit menu's second before its game-mode button")
press("DemoMenu", "gameMode")
wait_popup("GameModePopup")
wait(18, "the game-mode popup's third of a second before its picture")
gallery.picture("36-game-mode")
press("DemoMenu", "GameModePopupTimed")
popup_gone("GameModePopup")
wait(60, "a second of the menu after the game-mode popup")

-- The fish view, left by its close button.
press("DemoMenu", "fishView")
wait_until(function() return on_screen("FishipediaLayer") end, 300, "the fish view")
wait(120, "two seconds of the fish view before its picture")
gallery.picture("56-fish-view")
press("FishipediaLayer", "fishViewClose")
wait_until(function() return not on_screen("FishipediaLayer") end, 300, "the fish view closed")
wait(60, "a second of the menu after the fish view")

-- The price error (Ok) and the lost life (its first button).
press("DemoMenu", "priceError")
wait_popup("PriceErrorPopup")
wait(60, "a second of the price error before its picture")
gallery.picture("57-price-error")
press("PriceErrorPopupLayer", "PriceErrorPopupOk")
popup_gone("PriceErrorPopup")
wait(60, "a second of the menu after the price error")
press("DemoMenu", "loseLife")
wait_popup("LoseLifePopup")
wait(60, "a second of the lost life before its picture")
gallery.picture("58-lose-life")
press("LoseLifePopupLayer", "LoseLifePopupExitToTank")
popup_gone("LoseLifePopup")
expect_eq(widget_state("DemoMenu", "controls", "MoneyFinished"), "true", "the game mode's reward counted")
expect_no_errors()
pass()
