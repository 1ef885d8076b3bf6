-- The toolkit menu on the demo data, through the window's own input: each of its popups (music,
-- options, game mode, help, the fish view, the price error, the lost life) opened and closed,
-- after which the menu stands clean again (nothing above it, no popup), which a screenshot keeps;
-- its QUIT button still takes the last click, which ends the game; no script fails on the way.
-- Points are the window's pixels, rows from the top.
-- The menu clean again: no layer above it, no popup, its buttons shown.
local function menu_clean(what)
    wait_until(function() return top_layer() == "DemoMenu" and not popup(), top_layer() end, 300,
               "the menu clean after " .. what)
    local _, _, shown = widget("DemoMenu", "quit")
    expect(shown, "the menu's QUIT button shows after " .. what)
end

start_new_player()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60, "a second of the toolkit menu before it is looked at")
menu_clean("its opening")
screenshot("shots/menu.png")

-- The popups are centred: their corner at (312, 514), Ok of a one-button page at (512, 464).
press("DemoMenu", "music")
wait_popup("MusicPopup")
screenshot("shots/music.png")
press("DemoMenu", "MusicPopupOk")
menu_clean("the music popup")
wait(60, "a second of the menu after the music popup before its picture")
screenshot("shots/music-closed.png")

press("DemoMenu", "options")
wait_popup("OptionsPopup")
wait(18, "the options' opening over before their picture")
screenshot("shots/options.png")
key("Return")
menu_clean("the options")
wait(60, "a second of the menu after the options before its picture")
screenshot("shots/options-closed.png")

press("DemoMenu", "gameMode")
wait_popup("GameModePopup")
screenshot("shots/gamemode.png")
press("DemoMenu", "GameModePopupTimed")
menu_clean("the game mode")
-- The mode chosen, the menu's money counter counts up its reward.
wait_until(function() return widget_state("DemoMenu", "controls", "MoneyFinished") == "true" end, 600,
           "the reward of the game mode counted")
screenshot("shots/gamemode-closed.png")

key("F1")
wait_until(function() return on_screen("HelpLayer") end, 300, "help")
wait(48, "the help's opening over before its picture")
screenshot("shots/help.png")
-- Help closes on a click anywhere.
click(512, 384)
wait_until(function() return not on_screen("HelpLayer") end, 300, "help closed")
menu_clean("help")
wait(30, "half a second of the menu after help before its picture")
screenshot("shots/help-closed.png")

-- The fish view: the first species, grown to its adult size, turned by a drag, and left.
press("DemoMenu", "fishView")
wait_until(function() return on_screen("FishipediaLayer") end, 300, "the fish view")
wait(120, "two seconds of the fish view before its picture")
screenshot("shots/fishview.png")
local function view(query) return widget_state("FishipediaLayer", "FishipediaWidget", query) end
-- The view opens the species at its adult size; the adult button keeps it there.
local adult = view("Size")
expect(tonumber(adult) and tonumber(adult) > 0, "the fish view's size " .. tostring(adult))
press("FishipediaLayer", "AdultFishButton")
wait(60, "a second after the adult button, which keeps the fish's size")
expect_eq(view("Size"), adult, "the fish's size after the adult button")
-- A click on the fish's body, left of the model's centre, plays its trick.
expect_eq(view("Trick"), "false", "the fish's trick before the click")
click(460, 378)
expect_eq(view("Trick"), "true", "the fish's trick after the click on its body")
wait(30, "half a second of the fish's trick before the drag")
drag(512, 348, 620, 328, 6)
wait(60, "a second of the turned fish before its picture")
screenshot("shots/fishview-adult.png")
press("FishipediaLayer", "fishViewClose")
wait_until(function() return not on_screen("FishipediaLayer") end, 300, "the fish view closed")
menu_clean("the fish view")
wait(60, "a second of the menu after the fish view before its picture")
screenshot("shots/fishview-closed.png")

-- The price error and the lost life, each answered and gone.
press("DemoMenu", "priceError")
wait_popup("PriceErrorPopup")
wait(30, "the price error's opening over before its picture")
screenshot("shots/priceerror.png")
press("PriceErrorPopupLayer", "PriceErrorPopupOk")
menu_clean("the price error")
wait(60, "a second of the menu after the price error before its picture")
screenshot("shots/priceerror-closed.png")
press("DemoMenu", "loseLife")
wait_popup("LoseLifePopup")
wait(30, "the lost life's opening over before its picture")
screenshot("shots/loselife.png")
press("LoseLifePopupLayer", "LoseLifePopupExitToTank")
menu_clean("the lost life")
wait(60, "a second of the menu after the lost life before its picture")
screenshot("shots/loselife-closed.png")

expect(not logged("Lua error"), "a script failed: " .. tostring((logged("Lua error"))))
-- QUIT takes its click: the game ends.
expect_game_end(600)
press("DemoMenu", "quit")
wait(600, "the game ending on QUIT")
