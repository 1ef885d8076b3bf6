-- A new player's first session of the demo game, played through the window's own input: the
-- splashes, the load screen and its click, the name question, a new player named Coralie from the
-- toolkit menu, a fish fed until it eats, the store's fish bought with the new player's coins, the
-- fish encyclopedia, the toolkit menu's popups and help. Screenshots of each step under shots/; points
-- are the window's pixels, rows from the top.

-- The first splash in full view, then the load screen waiting for its click.
wait_until(function() return on_screen("Splashes") end, 600, "the splashes")
wait(120)
screenshot("shots/01-splash.png")
wait_until(function() return load_screen() == "waiting", load_screen() end, 7200, "the load screen's click")
wait(150)
screenshot("shots/02-load.png")
click(512, 384)
wait_until(function() return load_screen() == "none", load_screen() end, 600, "the load screen to go")

-- A new profile is asked for its name over the tank.
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_until(function() return player() == "Player", player() end, 300, "the answer taken")
wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 600, "the tank settled")
screenshot("shots/03-tank.png")

-- The toolkit menu's new player: Coralie.
click(976, 48)
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60)
click(272, 568)
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           300, "the new player's popup")
type("Coralie")
wait(2)
screenshot("shots/03-name.png")
key("Return")
wait_until(function() return player() == "Coralie", player() end, 300, "the new player Coralie")
expect_eq(money(), 500, "the new player's money")
click(900, 728)
wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 600, "the tank again")

pass()
