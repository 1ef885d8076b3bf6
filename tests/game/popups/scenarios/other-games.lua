-- The other-games popup, the free-item popup, the landing net's first hint and the hidden-object
-- help page on the demo data with the developer keys on (other-games.setup.cmake), through the
-- window's own input: the "s" key offers the free coins, whose button opens the other-games popup
-- with its first banner; its arrows slide the banners in from either side, Escape closes it;
-- opened again, Return tries the banner's game and the popup closes by itself; the landing net
-- shows its first-use hint; the store's first decoration (free on the copy) opens its popup, which
-- closes back to the store; F1 in a hidden-object level opens the help page and a click closes
-- it; Alt+F4 ends the game. The tried banner's offer is kept in the player's records, no ERROR line
-- comes on the way; the stand-in opener notes the Thornvale link, asked for once, in the run's folder.
-- Points are the window's pixels, rows from the top.
local function banner()
    return widget_state("OtherGamesPopupLayer", "OtherGamesPopupWidget", "Banner")
end
local function banner_is(wanted, what)
    wait_until(function() return banner() == wanted, banner() end, 60, what)
end
-- Until the banner has slid into place, then the rest of `frames` since the step: the pictures'
-- frames stay where they were.
local function banner_settles(wanted, frames, what)
    local at = frame()
    wait_until(function() return banner() == wanted, banner() end, frames, what)
    wait_since(at, frames)
end

start_new_player()
wait(30, "half a second of the tank before the developer key")

-- The free-coin offer: its button comes down at the top of the tank.
-- The key as a character, as the developer keys read it.
type("s")
wait(90, "a second and a half of the free-coin button coming down before its picture")
screenshot("shots/freecoin.png")
hover_press("TankLayer", "FreeCoinButton", 6)
wait_popup("OtherGamesPopup")
expect_eq(banner(), "thornvale-2", "the first banner")
expect_eq(widget_state("OtherGamesPopupLayer", "OtherGamesPopupWidget", "Banners"), "3", "the banners in all")
wait(60, "a second of the other-games popup before its picture")
screenshot("shots/othergames.png")
-- The arrows beside the banner: the next one slides in from the right, the one before from the
-- left; before the first comes the last. The developer's offer names no banner of the list, so
-- the first step right goes to the first banner.
press("OtherGamesPopupLayer", "OtherGamesPopupFreeRight")
expect_eq(banner(), "thornvale-2 from the right", "the first step right")
banner_settles("thornvale-2", 60, "the banner after the first step right")
press("OtherGamesPopupLayer", "OtherGamesPopupFreeRight")
expect_eq(banner(), "skerrowin from the right", "the second step right")
wait(9, "the banner a few frames into its slide before its picture")
screenshot("shots/othergames-sliding.png")
banner_settles("skerrowin", 51, "the banner after the second step right")
screenshot("shots/othergames-right.png")
press("OtherGamesPopupLayer", "OtherGamesPopupFreeLeft")
expect_eq(banner(), "thornvale-2 from the left", "the first step left")
banner_settles("thornvale-2", 60, "the banner after the first step left")
press("OtherGamesPopupLayer", "OtherGamesPopupFreeLeft")
expect_eq(banner(), "lanternmoss-banner from the left", "the step left before the first")
banner_settles("lanternmoss-banner", 60, "the last banner")
screenshot("shots/othergames-last.png")
key("Escape")
wait_popup_closed("OtherGamesPopup")
wait(60, "a second of the tank after the popup before its picture")
screenshot("shots/othergames-closed.png")

-- Opened again, its Try tries the banner's game: the link goes to the desktop's opener (the
-- stand-in), and the popup closes by itself.
hover_press("TankLayer", "FreeCoinButton", 6)
wait_popup("OtherGamesPopup")
expect_eq(banner(), "thornvale-2", "the first banner again at the second opening")
wait(60, "a second of the other-games popup before its Try")
expect_eq(player_float("thornvale-2"), 0, "the banner's offer before Try")
key("Return")
expect_eq(widget_state("OtherGamesPopupLayer", "OtherGamesPopupWidget", "Tried"), "true", "the banner's game tried")
wait_popup_closed("OtherGamesPopup")
-- Tried, the offer is kept for the banner's game: its record is the time the offer ends.
expect(player_float("thornvale-2") >= 1, "the tried banner's offer: " .. tostring(player_float("thornvale-2")))
wait(60, "a second of the tank after the tried game before its picture")
screenshot("shots/othergames-tried.png")

-- The landing net: its first-use hint follows the cursor until the first sale.
wait_tank_settled()
press("TankLayer", "tankNet")
wait(48, "the landing net taken before the pointer comes over the water")
move(512, 368)
wait(48, "the net's hint following the pointer before its picture")
screenshot("shots/landingnet.png")
-- A right click on the water (a place of the tank) with the net in hand.
click(512, 368, "right")
wait(18, "the right click taken before Escape")
key("Escape")
wait_tank_settled()

-- The store's free decoration: its popup opens over the tank; Escape without a tried game closes
-- it and brings the store back.
press("TankLayer", "tankStore")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90, "a second and a half of the open store before its decorations' tab")
press("TankLayer", "bookmarkBeauty")
wait(90, "a second and a half of the decorations' tab before its first decoration")
press("TankLayer", "Decor_Rock")
wait_popup("FreeItemPopup")
wait(60, "a second of the free-item popup before its picture")
screenshot("shots/freeitem.png")
key("Escape")
wait_popup_closed("FreeItemPopup")
wait_until(function() return store() == "open", store() end, 600, "the store again")
wait(90, "a second and a half of the store again before its picture")
screenshot("shots/freeitem-closed.png")
press("TankLayer", "CloseStoreButton")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")

-- The hidden-object help page.
wait_tank_settled()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30, "half a second on the toolkit menu before its hidden-object button")
press("DemoMenu", "hiddenObject")
wait_until(function() return on_screen("ISpyLayer") end, 600, "the hidden-object screen")
wait(120, "two seconds of the hidden-object level before F1")
key("F1")
wait_until(function() return on_screen("ISpyHelpLayer") end, 300, "the help page")
wait(60, "a second of the help page before its picture")
screenshot("shots/ispyhelp.png")
-- The help page closes on a click anywhere.
click(512, 384)
wait_until(function() return not on_screen("ISpyHelpLayer") end, 300, "the help page closed")
wait_until(function() return top_layer() == "ISpyLayer", top_layer() end, 60, "the level after the help page")
expect_no_errors()
wait_output_file("opened.txt", "https://example.org/brinemoor/games/thornvale\n", 300,
                 "the opener given the Thornvale link once")
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
