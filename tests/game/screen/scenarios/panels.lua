-- frames: 15000
-- The tank screen's panels on the demo data with the developer keys on (panels.data.cmake): a
-- purse of coins dropped into the tank with the "8" key and collected by clicks raises the money
-- counter (each booked; the next start, panels.then, finds it in the save written at the shutdown); the trophies button
-- and the main menu's welcome line open their popups over the tank, which close again. Each
-- picture against its reference, every fourth pixel. Points are the window's pixels, rows from the
-- top.
local function shot_against(name)
    return expect_shot(name, "panels-" .. name .. ".png")
end

start_new_player()
wait(90, "the tools sliding in before the tank's picture")
screenshot("shots/tank.png")
local money_before = money()

-- The coins fall from the middle of the tank to its floor ("8" as the text input gives it); each is
-- clicked once it lies still.
type("8")
wait_until(function() return #coins() > 0, #coins() end, 300, "the purse's coins")
wait_coins_still()
shot_against("coins")
click_coins()
wait_until(function() return money() > money_before, money() end, 900, "the coins booked")
expect(logged("coins booked, money now"), "the money counter booked no coin")
-- The counter rolls up to the stored money.
wait(180, "the counter rolling up before its picture")
shot_against("money")
-- The counter itself, every pixel.
expect_picture(crop_picture("shots/money.png", "shots/money-counter.png", 0, 0, 300, 90), "panels-counter.png")

-- The trophies button of the column on the right, closed with Return.
press("TankLayer", "tankTrophies")
wait_until(function() local name, placed = popup() return name == "TrophiesPopup" and placed, name end, 600,
           "the trophies")
wait(30, "the trophies standing a half second before their picture")
shot_against("trophies")
key("Return")
wait_until(function() return popup() ~= "TrophiesPopup", popup() end, 600, "the trophies closed")
wait(60, "the trophies' closing")

-- The main menu, and the welcome line's click-here text: the player chooser, closed with Escape.
press("TankLayer", "mainMenu")
wait_until(function() local r, settled = regime() return r == "MainMenu" and settled, r end, 600, "the main menu")
shot_against("mainmenu")
press("TankLayer", "changePlayer")
wait_until(function() local name, placed = popup() return name == "ChangePlayerPopup" and placed, name end, 600,
           "the player chooser")
wait(30, "the chooser standing a half second before its picture")
shot_against("chooser")
key("Escape")
wait_until(function() return popup() ~= "ChangePlayerPopup", popup() end, 600, "the player chooser closed")
-- The main menu back under it.
wait_regime("MainMenu")
expect_no_error_of({"MoneyPanel", "ExperienceProgressPanel", "ExperienceStarPanel", "ButtonPanel", "FreeCoinButton",
                    "ChangePlayerPanel", "PrequelPanel", "TrophiesPopupLayerFunc", "TankWidgetFunc", "Panels file"})
tell_next_start("money", money())
key_ends_game()
