-- The toolkit menu's own controls on the demo data, through the window's own input: the load
-- screen's click, the menu's new-player popup (an empty name refused, then a typed one and Enter),
-- the music popup's check box and Enter, the game-mode popup's "Relaxed" and the money counter it
-- starts, help on F1 and closed by F1, Alt+F4; no ERROR or FATAL line on the way. Points are the
-- window's pixels, rows from the top.
local function shot(name)
    expect_shot(name, "toolkit-demo-" .. name .. ".png")
end
local function menu_alone(what)
    wait_until(function() return top_layer() == "DemoMenu" and not popup(), top_layer() end, 300,
               "the menu alone after " .. what)
end

start_new_player()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60, "a second of the toolkit menu before it is looked at")
menu_alone("its opening")
shot("menu")

-- The new player: an empty name is refused, the popup stays; a typed one renames the player.
press("DemoMenu", "newPlayer")
wait_popup("NewPlayerNamePopup")
wait(18, "the name popup's opening over before Enter")
key("Return")
wait(30, "half a second after Enter on an empty name, the popup staying")
expect_eq(popup(), "NewPlayerNamePopup", "the name popup after Enter on an empty name")
expect_eq(player(), "Player", "the player's name after Enter on an empty name")
type("Zed")
wait(18, "the typed name shown before its picture")
shot("name")
key("Return")
menu_alone("the name popup")
expect_eq(player(), "Zed", "the player's name")

-- The music popup: its check box flips a global; Enter closes it.
wait(30, "half a second of the menu after the name popup")
press("DemoMenu", "music")
wait_popup("MusicPopup")
wait(18, "the music popup's opening over before its check box")
press("DemoMenu", "MusicCheck")
wait_until(function() return global_bool("MusicOn") == true, global_bool("MusicOn") end, 60, "the music on")
key("Return")
menu_alone("the music popup")

-- The game-mode popup: "Relaxed", and the money counter counts up the reward.
wait(30, "half a second of the menu after the music popup")
press("DemoMenu", "gameMode")
wait_popup("GameModePopup")
wait(18, "the game-mode popup's opening over before Relaxed")
press("DemoMenu", "GameModePopupRelaxed")
menu_alone("the game mode")
wait_until(function() return widget_state("DemoMenu", "controls", "MoneyFinished") == "true" end, 600,
           "the money counted")

-- Help on F1, closed by F1.
wait(30, "half a second of the menu after the money counted")
key("F1")
wait_until(function() return on_screen("HelpLayer") end, 300, "help")
wait(30, "help's opening over before its picture")
shot("help")
key("F1")
wait_until(function() return not on_screen("HelpLayer") end, 300, "help closed")
menu_alone("help")
expect_no_errors()
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
