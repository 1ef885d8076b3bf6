-- A new player's first session of the demo game, played through the window's own input: the
-- splashes, the load screen and its click, the name question, a new player named Coralie from the
-- toolkit menu, a fish fed until it eats, the store's fish bought with the new player's coins, the
-- fish encyclopedia, the toolkit menu's popups and help, the trophies, the design and backgrounds
-- panels, the main menu and the player chooser. Screenshots of each step under shots/; points
-- are the window's pixels, rows from the top.

-- The first splash in full view, then the load screen waiting for its click.
wait_until(function() return on_screen("Splashes") end, 600, "the splashes")
wait(120)
screenshot("shots/01-splash.png")
wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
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
wait_tank_settled()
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

-- Food dropped over the water with the food jar, put away again; a fish eats a piece.
local function satiety()
    local sum = 0
    for _, f in ipairs(fish()) do sum = sum + f.satiety end
    return sum
end
local fed = satiety()
click(160, 712)
wait(30)
click(520, 288)
wait(24)
click(160, 712)
wait_until(function() return satiety() > fed, satiety() end, 1800, "a fish to eat a piece of food")
screenshot("shots/04-fed.png")

-- The store: the first fish bought with the new player's coins.
local fishes = #fish()
click(970, 368)
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90)
screenshot("shots/09-store.png")
click(182, 368)
wait(50)
click(572, 566)
wait_until(function() return money() == 400, money() end, 600, "the fish paid for")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(function() return #fish() == fishes + 1, #fish() end, 1200, "the bought fish in the tank")
wait(90)
screenshot("shots/10-bought.png")

-- The fish encyclopedia: its first fish's page, a drag over the page, closed with Escape.
click(976, 118)
wait_until(function() local name, placed = popup() return name == "FishipediaPopup" and placed, name end, 600,
           "the encyclopedia")
click(172, 340)
wait(90)
screenshot("shots/11-encyclopedia.png")
drag(560, 438, 760, 418, 6)
key("Escape")
wait_until(function() return not on_screen("FishipediaPopupLayer") end, 600, "the encyclopedia closed")

-- The toolkit menu and its popups, help.
click(976, 48)
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60)
screenshot("shots/15-toolkit-menu.png")
click(752, 568)
wait_until(function() local name, placed = popup() return name == "MusicPopup" and placed, name end, 300,
           "the music popup")
screenshot("shots/16-music.png")
key("Return")
wait_until(function() return popup() ~= "MusicPopup", popup() end, 300, "the music popup closed")
click(880, 648)
wait_until(function() return on_screen("OptionsPopupLayer") end, 300, "the options")
wait(40)
screenshot("shots/18-options.png")
key("Return")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options closed")
key("F1")
wait_until(function() return on_screen("HelpLayer") end, 300, "help")
wait(48)
screenshot("shots/19-help.png")
key("F1")
wait_until(function() return not on_screen("HelpLayer") end, 300, "help closed")

-- What the save keeps at the end (session.check.cmake reads it): Coralie's 400 coins, three fish.
expect_eq(player(), "Coralie", "the player")
expect_eq(money(), 400, "the money after the fish")
click(900, 728)
wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 600, "the tank at the end")
expect_eq(#fish(), 3, "the fish in the tank")

-- The tank's own popups and panels: trophies, design, backgrounds.
local function settled_in(name)
    return function() local r, settled = regime() return r == name and settled, r end
end
click(970, 448)
wait_until(function() local name, placed = popup() return name == "TrophiesPopup" and placed, name end, 600,
           "the trophies")
wait(30)
screenshot("shots/26-trophies.png")
key("Return")
wait_until(function() return popup() ~= "TrophiesPopup", popup() end, 600, "the trophies closed")
wait_until(settled_in("Tank"), 600, "the tank after the trophies")
click(970, 288)
wait_until(settled_in("Design"), 900, "the design panel")
wait(60)
click(500, 268)
wait(60)
screenshot("shots/27-design.png")
key("Escape")
wait_until(settled_in("Tank"), 900, "the tank after the design panel")
click(970, 208)
wait_until(settled_in("Backgrounds"), 900, "the backgrounds panel")
wait(60)
click(500, 268)
wait(60)
screenshot("shots/28-backgrounds.png")
key("Escape")
wait_until(settled_in("Tank"), 900, "the tank after the backgrounds")

-- The main menu and the player chooser.
click(970, 528)
wait_until(settled_in("MainMenu"), 900, "the main menu")
wait(30)
screenshot("shots/29-main-menu.png")
click(512, 338)
wait_until(function() local name, placed = popup() return name == "ChangePlayerPopup" and placed, name end, 600,
           "the player chooser")
wait(20)
screenshot("shots/30-player-chooser.png")
key("Escape")
wait_until(function() return popup() ~= "ChangePlayerPopup", popup() end, 600, "the player chooser closed")
expect_eq(player(), "Coralie", "the player after the chooser")
pass()
