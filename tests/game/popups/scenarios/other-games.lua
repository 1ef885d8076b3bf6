-- The other-games popup, the free-item popup, the landing net's first hint and the hidden-object
-- help page on the demo data with the developer keys on (other-games.setup.cmake), through the
-- window's own input: the "s" key offers the free coins, whose button opens the other-games popup
-- with its first banner; its arrows slide the banners in from either side, Escape closes it;
-- opened again, Return tries the banner's game and the popup closes by itself; the landing net
-- shows its first-use hint; the store's first decoration (free on the copy) opens its popup, which
-- closes back to the store; F1 in a hidden-object level opens the help page and a click closes
-- it; Alt+F4 ends the game. other-games.check.cmake reads the log, the save and the addresses the
-- stand-in opener was given. Points are the window's pixels, rows from the top.

start_new_player()
wait(30)

-- The free-coin offer: its button comes down at the top of the tank.
-- The key as a character, as the developer keys read it.
type("s")
wait(90)
screenshot("shots/freecoin.png")
move(120, 208)
wait(6)
click(52, 124)
wait_popup("OtherGamesPopup")
wait(60)
screenshot("shots/othergames.png")
-- The arrows beside the banner: the next one slides in from the right, the one before from the
-- left; before the first comes the last. The developer's offer names no banner of the list, so
-- the first step right goes to the first banner.
click(684, 438)
wait(60)
click(684, 438)
wait(9)
screenshot("shots/othergames-sliding.png")
wait(51)
screenshot("shots/othergames-right.png")
click(340, 438)
wait(60)
click(340, 438)
wait(60)
screenshot("shots/othergames-last.png")
key("Escape")
wait_popup_closed("OtherGamesPopup")
wait(60)
screenshot("shots/othergames-closed.png")

-- Opened again, its Try tries the banner's game: the link goes to the desktop's opener (the
-- stand-in), and the popup closes by itself.
move(120, 208)
wait(6)
click(52, 124)
wait_popup("OtherGamesPopup")
wait(60)
key("Return")
wait_popup_closed("OtherGamesPopup")
wait(60)
screenshot("shots/othergames-tried.png")

-- The landing net: its first-use hint follows the cursor until the first sale.
wait_tank_settled()
click(248, 712)
wait(48)
move(512, 368)
wait(48)
screenshot("shots/landingnet.png")
click(512, 368, "right")
wait(18)
key("Escape")
wait(60)

-- The store's free decoration: its popup opens over the tank; Escape without a tried game closes
-- it and brings the store back.
click(970, 368)
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90)
click(462, 230)
wait(90)
click(182, 368)
wait_popup("FreeItemPopup")
wait(60)
screenshot("shots/freeitem.png")
key("Escape")
wait_popup_closed("FreeItemPopup")
wait_until(function() return store() == "open", store() end, 600, "the store again")
wait(90)
screenshot("shots/freeitem-closed.png")
click(994, 212)
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait(60)

-- The hidden-object help page.
wait_tank_settled()
click(976, 48)
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30)
click(752, 468)
wait_until(function() return on_screen("ISpyLayer") end, 600, "the hidden-object screen")
wait(120)
key("F1")
wait_until(function() return on_screen("ISpyHelpLayer") end, 300, "the help page")
wait(60)
screenshot("shots/ispyhelp.png")
click(512, 384)
wait_until(function() return not on_screen("ISpyHelpLayer") end, 300, "the help page closed")
wait(30)
expect_game_end(600)
key("alt+F4")
wait(600)
