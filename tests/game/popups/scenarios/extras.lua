-- The extras of the demo data, through the window's own input: the toolkit menu opens the extras
-- screen; its bubbles open the credits (paged by themselves, the wheel leaving the game's speed
-- alone, closed by a click), the concept art (paged by its arrows and by the wheel, a sketch opened
-- in the viewer and turned there and back, closed by its close button), the bonus levels (a page
-- turned there and back by the arrows and by the wheel, its coin counter rolling to a new amount of
-- coins, the first level chosen up to where its game would start), the cup (none won yet) and the
-- closing movie (ended by a key), the screensaver options (the preview ended by a fast mouse
-- move, then by the wheel, then by a click; switching the screensaver on fails on this system, the
-- option stays off and a band over the game says so);
-- its back button returns to the tank through black. The failed installation is an ERROR line, and
-- no other ERROR line comes from the extra screens or their scripts. extras.check.cmake runs the
-- screensaver program's "/s" on the tank the save holds as chosen. Points are the window's pixels,
-- rows from the top.
local function shot(name)
    expect_shot(name, "extras-" .. name .. ".png")
end
local function until_extras(part, test, what)
    wait_until(function()
        local screen = extras()[part]
        return screen ~= nil and test(screen), screen and tostring(screen.page or screen.zooming) or "no " .. part
    end, 600, what)
end
local function concept_page(page, what)
    until_extras("concept_art", function(art) return art.page == page and not art.moving end, what)
end
local function bonuses_page(page, what)
    until_extras("bonuses", function(bonuses) return bonuses.page == page and not bonuses.moving end, what)
end
local function extras_alone(what)
    wait_until(function() return top_layer() == "ExtrasLayer" and not popup(), top_layer() end, 600,
               "the extras screen alone after " .. what)
end
-- The preview shown, its zoom-in over and the player's input taken as its end.
local function preview_shown(what)
    until_extras("preview", function(preview) return preview.ready and not preview.zooming and preview.armed end,
                 what)
end
local function preview_closed(what)
    wait_until(function() return not on_screen("ScreensaverLayer") and popup() == "SSOptionsPopup", top_layer() end,
               300, what)
end

start_new_player()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30, "half a second on the toolkit menu before its extras button")
open_extras_from_menu()
wait(30, "half a second of the extras screen before its picture")
shot("screen")

-- The credits page themselves. The bubbles bob by 4 pixels: their middles are always on them.
press("ExtrasLayer", "ExtrasCredits")
until_extras("credits", function(credits) return credits.page == 1 end, "the credits' first page")
wait(120, "two seconds of the credits' first page before its picture")
shot("credits-1")
-- The wheel is the developer's speed control there (Ctrl held, developer mode): a player's wheel,
-- with Ctrl or without, leaves the speed as it is.
wheel(512, 368, -1)
expect_eq(game_speed(), 1, "the game's speed after the wheel in the credits")
key_down("Left Ctrl")
wheel(512, 368, 1)
key_up("Left Ctrl")
expect_eq(game_speed(), 1, "the game's speed after the wheel with Ctrl in the credits")
expect_eq(extras().credits.page, 1, "the credits' page under the wheel")
wait_until(function() local credits = extras().credits return credits and credits.page == 2, credits and credits.page end,
           5400, "the credits' second page")
wait(120, "two seconds of the credits' second page before its picture")
shot("credits-2")
-- The credits close on a click anywhere.
click(512, 168)
extras_alone("the credits")

-- The concept art: its arrows, the wheel (up to the next page, down to the one before), the viewer.
press("ExtrasLayer", "ExtrasConceptArt")
concept_page(1, "the concept art")
wait(48, "the concept art's opening over before its picture")
shot("concept-art-1")
press("ConceptArtLayer", "ButtonNext")
concept_page(2, "the concept art's second page")
wait(30, "half a second of the concept art's second page before its picture")
shot("concept-art-2")
press("ConceptArtLayer", "ButtonPrev")
concept_page(1, "the concept art's first page again")
wheel(512, 368, 1)
concept_page(2, "the wheel's next page")
wheel(512, 368, -1)
concept_page(1, "the wheel's page before")
-- The first sketch opens in the viewer; its arrows answer once it has opened.
press("ConceptArtLayer", "sketch0")
until_extras("concept_art", function(art) return art.viewer == "open" and art.sketch == 0 end, "the first sketch open")
press("ConceptArtLayer", "ButtonNext")
until_extras("concept_art", function(art) return art.sketch == 1 end, "the viewer's next sketch")
wait(30, "half a second of the viewer's next sketch before its picture")
shot("concept-art-viewer")
press("ConceptArtLayer", "ButtonPrev")
until_extras("concept_art", function(art) return art.sketch == 0 end, "the viewer's sketch before")
press("ConceptArtLayer", "ButtonContents")
until_extras("concept_art", function(art) return art.viewer == "pages" end, "the viewer closed to the pages")
press("ConceptArtLayer", "ButtonClose")
extras_alone("the concept art")

-- The bonus levels: a page there and back by the arrows, then by the wheel; the first level.
press("ExtrasLayer", "ExtrasBonuses")
bonuses_page(1, "the bonus levels")
-- Its coin counter reads the player's coins and rolls, digit by digit, to a new amount of them.
local coins = money()
until_extras("bonuses", function(bonuses) return bonuses.counter and bonuses.coins == coins end,
             "the bonus levels' coin counter at the player's coins")
set_player_int("Money", coins + 150)
until_extras("bonuses", function(bonuses) return bonuses.coins > coins and bonuses.coins < coins + 150 end,
             "the coin counter rolling")
until_extras("bonuses", function(bonuses) return bonuses.coins == coins + 150 end,
             "the coin counter at the new amount")
press("BonusesLayer", "Next")
bonuses_page(2, "the bonus levels' second page")
wait(30, "half a second of the bonus levels' second page before its picture")
shot("bonuses-2")
press("BonusesLayer", "Prev")
bonuses_page(1, "the bonus levels' first page again")
wheel(512, 368, 1)
bonuses_page(2, "the wheel's next page")
wheel(512, 368, -1)
bonuses_page(1, "the wheel's page before")
expect_eq(player_int("BonusLevel"), 0, "the bonus level before the choice")
press("BonusesLayer", "BonusLevel_1")
local chosen_at = frame()
wait_until(function() return player_int("BonusLevel") == 1, player_int("BonusLevel") end, 30, "the first bonus level chosen")
wait_since(chosen_at, 30)
-- The first level chosen: its bonus game is not part of this program, the screen stays and says so.
expect_eq(player_int("BonusLevel"), 1, "the bonus level chosen")
expect_eq(player_string("BonusLevelId"), "bonus_st001", "the bonus level's id")
expect(on_screen("BonusesLayer"), "the bonus levels left for a game this program has not")
shot("bonuses-chosen")
press("BonusesLayer", "BonusesBack")
extras_alone("the bonus levels")

-- The new player has won no cup: the extras screen says how to win one.
press("ExtrasLayer", "ExtrasCup")
wait(30, "half a second after the cup's bubble, in which no cup screen comes")
expect(top_layer() == "ExtrasLayer", "no cup screen for a player without a cup")
shot("cup")

-- The closing movie, ended by a key; it fades out before its layer goes.
press("ExtrasLayer", "ExtrasMovie")
wait_until(function() return on_screen("EndMoviePlayer") end, 300, "the closing movie")
wait(90, "a second and a half of the closing movie before its picture")
shot("movie")
key("space")
wait_until(function() return not on_screen("EndMoviePlayer") and not on_screen("Cross"), top_layer() end, 300,
           "the closing movie gone")
extras_alone("the closing movie")

-- The screensaver options and the preview of the player's one tank.
press("ExtrasLayer", "ExtrasScreensaver")
wait_popup("SSOptionsPopup", 300)
wait(48, "the screensaver options' opening over before their picture")
shot("screensaver-options")
press("ScreensaverOptionsLayer", "SSOptionsPopupPreview")
preview_shown("the preview")
wait(18, "the preview's first frames before its picture")
shot("screensaver-preview")
-- A first move is only noted; a jump of 300 pixels right after it ends the view.
move(300, 468)
move(700, 600)
preview_closed("the preview ended by a fast move")
wait(48, "the screensaver options back before the wheel over the strip")
-- The strip of one tank has a slot to spare: the wheel over it leaves it standing.
wheel(400, 400, -1)
wait(30, "the strip after the wheel before its picture")
shot("screensaver-strip")
-- A second preview ends with the wheel, turned once the pointer has come to rest on the view (a
-- move is judged against where the pointer last was on the view, the fast move's end).
press("ScreensaverOptionsLayer", "SSOptionsPopupPreview")
preview_shown("the second preview")
wait(60, "a second of the second preview before the slow move")
move(512, 384)
wait(30, "the pointer at rest on the preview before the wheel")
expect(on_screen("ScreensaverLayer"), "the preview stays when the pointer comes slowly")
wheel(512, 384, -1)
preview_closed("the preview ended by the wheel")
wait(48, "the screensaver options back before the third preview")
-- A third one ends with a click (press and release in one go, both on the view).
press("ScreensaverOptionsLayer", "SSOptionsPopupPreview")
preview_shown("the third preview")
wait(30, "half a second of the third preview before the click")
click(512, 384)
preview_closed("the preview ended by a click")
wait(48, "the screensaver options back before the check box")
-- The screensaver switched on; Enter keeps it, which this system cannot do: the option is off again.
press("ScreensaverOptionsLayer", "EnableScreensaverCheck")
wait_until(function() return global_bool("OptionsEnableScreensaver") end, 60, "the screensaver switched on")
local errors_before = #error_lines()
key("Return")
wait_until(function() return not on_screen("ScreensaverOptionsLayer") end, 300, "the screensaver options closed")
-- The failed installation is told as an ERROR line, never as a success.
expect_eq(error_lines()[errors_before + 1], "Install screensaver failed!", "the ERROR line of the installation")
expect_eq(global_bool("OptionsEnableScreensaver"), false, "the screensaver option after a failed installation")
extras_alone("the screensaver options")
-- The player is told, over the game, that it did not work; the band goes after its while.
wait_until(function() local shown = notice() return shown ~= nil, tostring(shown) end, 60,
           "the notice of the failed installation")
local told = notice()
expect(told:find("screensaver could not be installed", 1, true), "the notice's text: " .. told)
wait(30, "half a second of the band before its picture")
shot("screensaver-not-installed")
wait_until(function() local shown = notice() return shown == nil, tostring(shown) end, 900, "the notice gone")

-- The back button: through black to the tank, which takes input again once the fade has ended.
press("ExtrasLayer", "ExtrasBack")
wait_until(function() return on_screen("TankLayer") and not on_screen("ExtrasLayer") and not on_screen("Cross"),
           top_layer() end, 600, "the way back to the tank")
wait_tank_settled()
-- The fade's end is told a few frames after its black layer has gone.
wait(30, "the fade's end told before the tank's picture")
shot("tank")
for _, subject in ipairs({ "Extras", "Credits", "ConceptArt", "Bonuses", "Cup", "LUA" }) do
    expect_no_errors(subject)
end
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
