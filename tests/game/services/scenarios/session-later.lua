-- frames: 6000
-- gallery: ^(1[2-9]|2[0-9]|30)- 17 jpeg
-- The later half of a new player's first session of the demo game, played through the window's
-- own input from the save session.lua leaves (session-later.user/: Coralie, the level's reward
-- less the fish for 100, three fish): the splashes clicked away, the load screen's click into her
-- tank, the toolkit menu's popups and help, the extras and what they open, the trophies, the
-- design and backgrounds panels, the main menu and the player chooser, then the game quit.
-- session-later.then/then.lua starts the game again on the save eight hours later, and the start
-- after it reads the save that one wrote at its shutdown. No ERROR line, no missing or doubled
-- data on the way. Each step's screenshot under shots/ (every fourth pixel against its session-NN
-- reference beside the scenario, and with the release program into the gallery as a JPEG); points
-- are the window's pixels, rows from the top.

-- Each step's screenshot, and its every fourth pixel against session-<name>.png.
local function shoot(name)
    return expect_shot(name, "session-" .. name .. ".png")
end

-- Coralie's tank as the first half saved it (session-later.user/): her 765 coins, the level's
-- reward less the fish for 100, and three fish.
enter_from_load_screen()
wait_tank_settled(900)
local over = popup()
expect(over == nil, "a popup over Coralie's tank: " .. tostring(over))
expect_eq(player(), "Coralie", "the player of the save")
local saved = money()
expect_eq(saved, 765, "the save's money, the level's reward less the fish for 100")
expect_eq(#fish(), 3, "the fish of the save")
log("the saved money " .. saved)

-- The toolkit menu and its popups, help.
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60, "the toolkit menu's second before the picture")
shoot("15-toolkit-menu")
press("DemoMenu", "music")
wait_popup("MusicPopup", 300)
shoot("16-music")
key("Return")
wait_popup_closed("MusicPopup", 300)
press("DemoMenu", "options")
wait_until(function() return on_screen("OptionsPopupLayer") end, 300, "the options")
local asked = frame()
wait_until(function() local name, full = popup() return name == "OptionsPopup" and full, name end, 40,
           "the options popup at its full size")
wait_since(asked, 40)
shoot("18-options")
key("Return")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options closed")
key("F1")
wait_until(function() return on_screen("HelpLayer") end, 300, "help")
wait(48, "help's coming in before the picture")
shoot("19-help")
key("F1")
wait_until(function() return not on_screen("HelpLayer") end, 300, "help closed")

-- The extras: the credits, the concept art, the cup's note (a new player has won none), the bonus
-- levels and the screensaver's options; its back button leads to the tank.
-- The way back to the tank goes through black (the layer Cross); it takes input once that goes.
open_extras_from_menu()
wait(30, "half a second of the extras screen before the picture")
shoot("20-extras")
press("ExtrasLayer", "ExtrasCredits")
wait_until(function() return on_screen("CreditsLayer") end, 300, "the credits")
wait(180, "three seconds of the credits' first page before the picture")
local credits = extras().credits
expect(credits and credits.page == 1, "the credits' first page: " .. tostring(credits and credits.page))
shoot("21-credits")
click(512, 168) -- the credits: a click anywhere closes them
wait_until(function() return not on_screen("CreditsLayer") end, 300, "the credits closed")
press("ExtrasLayer", "ExtrasConceptArt")
wait_until(function() return on_screen("ConceptArtLayer") end, 300, "the concept art")
wait(60, "a second of the concept art before the picture")
shoot("22-concept-art")
press("ConceptArtLayer", "ButtonClose")
wait_until(function() return not on_screen("ConceptArtLayer") end, 300, "the concept art closed")
press("ExtrasLayer", "ExtrasCup")
wait(30, "half a second after the cup's click, which opens nothing for a player who won none")
expect(not on_screen("CupLayer"), "the cup shows for a player who has won none")
shoot("23-cup")
press("ExtrasLayer", "ExtrasBonuses")
wait_until(function() return on_screen("BonusesLayer") end, 300, "the bonus levels")
wait(90, "a second and a half of the bonus levels before the picture")
shoot("24-bonus-levels")
press("BonusesLayer", "BonusesBack")
wait_until(function() return not on_screen("BonusesLayer") end, 300, "the bonus levels closed")
press("ExtrasLayer", "ExtrasScreensaver")
wait_popup("SSOptionsPopup", 300)
shoot("25-screensaver-options")
key("Return")
wait_popup_closed("SSOptionsPopup", 300)
press("ExtrasLayer", "ExtrasBack")
wait_until(function() return not on_screen("ExtrasLayer") and not on_screen("Cross"), top_layer() end, 300,
           "the way back to the tank")

-- What the save keeps at the end (the next start finds it): Coralie's coins, three fish.
expect_eq(player(), "Coralie", "the player")
expect_eq(money(), saved, "the money of the save")
wait_tank_settled(600)
expect_eq(#fish(), 3, "the fish in the tank")

-- The tank's own popups and panels: trophies, design, backgrounds.
press("TankLayer", "tankTrophies")
wait_popup("TrophiesPopup", 600)
wait(30, "the trophies' half second before the picture")
shoot("26-trophies")
key("Return")
wait_popup_closed("TrophiesPopup", 600)
wait_tank_settled(600)
press("TankLayer", "designMode")
wait_regime("Design", 900)
wait(60, "a second of the design panels before the click on the tank")
click(500, 268) -- the tutorial step: a click anywhere sends it away
wait(60, "a second of the design regime after the click before the picture")
shoot("27-design")
key("Escape")
wait_tank_settled(900)
press("TankLayer", "BackgroundsPanelButton")
wait_regime("Backgrounds", 900)
wait(60, "a second of the backgrounds panels before the click on the tank")
click(500, 268) -- the tutorial step: a click anywhere sends it away
wait(60, "a second of the backgrounds regime after the click before the picture")
shoot("28-backgrounds")
key("Escape")
wait_tank_settled(900)

-- The main menu and the player chooser.
press("TankLayer", "mainMenu")
wait_regime("MainMenu", 900)
wait(30, "the main menu's half second before the picture")
shoot("29-main-menu")
press("TankLayer", "changePlayer")
wait_popup("ChangePlayerPopup", 600)
wait(20, "the chooser's third of a second before the picture")
shoot("30-player-chooser")
key("Escape")
wait_popup_closed("ChangePlayerPopup", 600)
expect_eq(player(), "Coralie", "the player after the chooser")
log("Coralie keeps " .. money() .. " coins and " .. #fish() .. " fish")

-- No data was missing or doubled, no script failed, no ERROR line.
expect_no_missing_data()

-- Quit: the game saves and ends.
key_ends_game()
