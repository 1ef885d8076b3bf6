-- A new player's first session of the demo game, played through the window's own input: the
-- splashes, the load screen and its click, the name question, a new player named Coralie from the
-- toolkit menu, a fish fed until it eats, the first hidden-object level with its tutorial to its
-- statistics, the level's coins collected in the tank, the store's fish bought with the coins, the
-- fish encyclopedia, the toolkit menu's popups and help, the extras and what they open, the
-- trophies, the design and backgrounds panels, the main menu and the player chooser, then the
-- game quit. session.then/then.lua starts the game again on the save eight hours later. Each
-- step's screenshot under shots/ (every fourth pixel against its reference beside the scenario);
-- points are the window's pixels, rows from the top.

-- TEMPORARY until the kit lands
-- Until the tank's coins lie still for ten frames (900 unless given); returns their places.
function wait_coins_still(limit)
    local last, still = "", 0
    wait_until(function()
        local places = {}
        for _, coin in ipairs(coins()) do places[#places + 1] = coin.x .. "," .. coin.y end
        local now = table.concat(places, " ")
        still = now == last and still + 1 or 0
        last = now
        return still >= 10, now
    end, limit or 900, "the coins lying still")
    return last
end

-- Clicks every coin of the tank that lies where no panel's button covers it, after a move and
-- `hover` frames when given; fails when none could be clicked. Returns how many it clicked.
function click_coins(hover)
    local clicked, places = 0, {}
    for _, coin in ipairs(coins()) do
        places[#places + 1] = coin.x .. "," .. coin.y
        if coin.x > 20 and coin.x < 840 and coin.y > 100 and coin.y < 650 then
            if hover then
                move(coin.x, coin.y)
                wait(hover)
            end
            click(coin.x, coin.y)
            clicked = clicked + 1
        end
    end
    expect(clicked > 0, "no coin lies where the pointer reaches it: " .. table.concat(places, " "))
    return clicked
end

-- END TEMPORARY

-- Each step's screenshot, and its every fourth pixel against session-<name>.png.
local function shoot(name)
    local shot = screenshot("shots/" .. name .. ".png")
    expect_picture(crop_picture(shot, "shots/small-" .. name .. ".png", 0, 0, 1024, 768, 4),
                   "session-" .. name .. ".png")
end

-- The first splash in full view, then the load screen waiting for its click.
wait_until(function() return on_screen("Splashes") end, 600, "the splashes")
wait(120)
shoot("01-splash")
wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
wait(150)
shoot("02-load")
click(512, 384)
wait_until(function() return load_screen() == "none", load_screen() end, 600, "the load screen to go")

-- A new profile is asked for its name over the tank.
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_until(function() return player() == "Player", player() end, 300, "the answer taken")
wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 600, "the tank settled")
shoot("03-tank")

-- The toolkit menu's new player: Coralie.
click(976, 48)
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60)
click(272, 568)
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           300, "the new player's popup")
type("Coralie")
wait(2)
shoot("03-name")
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
shoot("04-fed")

-- The first hidden-object level from the tank, its tutorial's steps closed, every item found, its
-- statistics counted up and closed; the way back to the tank pays the reward as coins that fall
-- to the floor, and the save keeps the payment (session.check.cmake reads the log).
local shown = assert(loadfile(scenario_file("../../../ispy/scenario-steps/first-level.lua")))({
    welcome = "shots/05-level.png", statistics = "shots/06-statistics.png"})
for _, name in ipairs({"05-level", "06-statistics"}) do
    expect_picture(crop_picture("shots/" .. name .. ".png", "shots/small-" .. name .. ".png", 0, 0, 1024, 768, 4),
                   "session-" .. name .. ".png")
end
local reward = shown.total
wait_until(function() return ispy() == nil end, 1200, "the hidden-object screen gone")
wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 900, "the tank after the level")
wait(120)
shoot("07-back-in-tank")

-- The reward's coins lie on the floor; a player clicks them until the counter has booked them all.
wait_coins_still()
click_coins()
wait_until(function() return money() == 500 + reward, money() end, 1800, "the level's coins booked")
wait(120)
shoot("08-coins")

-- The store: the first fish bought with the new player's coins.
local fishes = #fish()
click(970, 368)
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90)
shoot("09-store")
click(182, 368)
wait(50)
click(572, 566)
wait_until(function() return money() == 400 + reward, money() end, 600, "the fish paid for")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(function() return #fish() == fishes + 1, #fish() end, 1200, "the bought fish in the tank")
wait(90)
shoot("10-bought")

-- The fish encyclopedia: its first fish's page, a drag over the page, closed with Escape.
click(976, 118)
wait_until(function() local name, placed = popup() return name == "FishipediaPopup" and placed, name end, 600,
           "the encyclopedia")
click(172, 340)
wait(90)
shoot("11-encyclopedia")
drag(560, 438, 760, 418, 6)
key("Escape")
wait_until(function() return not on_screen("FishipediaPopupLayer") end, 600, "the encyclopedia closed")

-- The toolkit menu and its popups, help.
click(976, 48)
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60)
shoot("15-toolkit-menu")
click(752, 568)
wait_until(function() local name, placed = popup() return name == "MusicPopup" and placed, name end, 300,
           "the music popup")
shoot("16-music")
key("Return")
wait_until(function() return popup() ~= "MusicPopup", popup() end, 300, "the music popup closed")
click(880, 648)
wait_until(function() return on_screen("OptionsPopupLayer") end, 300, "the options")
wait(40)
shoot("18-options")
key("Return")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options closed")
key("F1")
wait_until(function() return on_screen("HelpLayer") end, 300, "help")
wait(48)
shoot("19-help")
key("F1")
wait_until(function() return not on_screen("HelpLayer") end, 300, "help closed")

-- The extras: the credits, the concept art, the cup's note (a new player has won none), the bonus
-- levels and the screensaver's options; its back button leads to the tank.
-- The extras screen comes in under the movie fading out over it (its layer MoviePlayer); the way
-- back to the tank goes through black (the layer Cross). Either takes input once its layer goes.
click(132, 468)
wait_until(function() return on_screen("ExtrasLayer") and not on_screen("MoviePlayer"), top_layer() end, 300,
           "the extras screen")
wait(30)
shoot("20-extras")
click(220, 378)
wait_until(function() return on_screen("CreditsLayer") end, 300, "the credits")
wait(180)
shoot("21-credits")
click(512, 168)
wait_until(function() return not on_screen("CreditsLayer") end, 300, "the credits closed")
click(510, 338)
wait_until(function() return on_screen("ConceptArtLayer") end, 300, "the concept art")
wait(60)
shoot("22-concept-art")
click(974, 44)
wait_until(function() return not on_screen("ConceptArtLayer") end, 300, "the concept art closed")
click(660, 618)
wait(30)
expect(not on_screen("CupLayer"), "the cup shows for a player who has won none")
shoot("23-cup")
click(360, 618)
wait_until(function() return on_screen("BonusesLayer") end, 300, "the bonus levels")
wait(90)
shoot("24-bonus-levels")
click(64, 704)
wait_until(function() return not on_screen("BonusesLayer") end, 300, "the bonus levels closed")
click(100, 618)
wait_until(function() local name, placed = popup() return name == "SSOptionsPopup" and placed, name end, 300,
           "the screensaver options")
shoot("25-screensaver-options")
key("Return")
wait_until(function() return popup() ~= "SSOptionsPopup", popup() end, 300, "the screensaver options closed")
click(800, 378)
wait_until(function() return not on_screen("ExtrasLayer") and not on_screen("Cross"), top_layer() end, 300,
           "the way back to the tank")

-- What the save keeps at the end (session.check.cmake reads it): Coralie's coins, three fish.
expect_eq(player(), "Coralie", "the player")
expect_eq(money(), 400 + reward, "the money after the fish")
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
shoot("26-trophies")
key("Return")
wait_until(function() return popup() ~= "TrophiesPopup", popup() end, 600, "the trophies closed")
wait_until(settled_in("Tank"), 600, "the tank after the trophies")
click(970, 288)
wait_until(settled_in("Design"), 900, "the design panel")
wait(60)
click(500, 268)
wait(60)
shoot("27-design")
key("Escape")
wait_until(settled_in("Tank"), 900, "the tank after the design panel")
click(970, 208)
wait_until(settled_in("Backgrounds"), 900, "the backgrounds panel")
wait(60)
click(500, 268)
wait(60)
shoot("28-backgrounds")
key("Escape")
wait_until(settled_in("Tank"), 900, "the tank after the backgrounds")

-- The main menu and the player chooser.
click(970, 528)
wait_until(settled_in("MainMenu"), 900, "the main menu")
wait(30)
shoot("29-main-menu")
click(512, 338)
wait_until(function() local name, placed = popup() return name == "ChangePlayerPopup" and placed, name end, 600,
           "the player chooser")
wait(20)
shoot("30-player-chooser")
key("Escape")
wait_until(function() return popup() ~= "ChangePlayerPopup", popup() end, 600, "the player chooser closed")
expect_eq(player(), "Coralie", "the player after the chooser")
log("the level paid " .. reward .. "; Coralie keeps " .. money() .. " coins and " .. #fish() .. " fish")

-- Quit: the game saves and ends.
expect_game_end(600)
key("alt+F4")
wait(600)
