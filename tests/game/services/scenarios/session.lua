-- frames: 9000
-- gallery: ^(0[1-9]|1[01])- 12 jpeg
-- A new player's first session of the demo game, played through the window's own input: the
-- splashes, the load screen and its click, the name question, a new player named Coralie from the
-- toolkit menu, a fish fed until it eats, the first hidden-object level with its tutorial to its
-- statistics, the level's coins collected in the tank, the store's fish bought with the coins and
-- the fish encyclopedia, then the game quit. session-later.lua goes on from the save this leaves
-- (its session-later.user/ is this run's save, and session.then/then.lua checks that the game's
-- next start finds it). No ERROR line, no missing or doubled data on the way. Each step's
-- screenshot under shots/ (every fourth pixel against its reference beside the scenario); points
-- are the window's pixels, rows from the top.

-- Each step's screenshot, and its every fourth pixel against session-<name>.png.
local function shoot(name)
    return expect_shot(name, "session-" .. name .. ".png")
end

-- The first splash in full view, then the load screen waiting for its click.
wait_until(function() return on_screen("Splashes") end, 600, "the splashes")
wait(120, "two seconds of the first splash before the picture")
shoot("01-splash")
wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
wait(150, "two and a half seconds of the waiting load screen before the picture")
shoot("02-load")

-- A new profile is asked for its name over the tank.
start_new_player()
wait_until(function() return player() == "Player", player() end, 300, "the answer taken")
wait_popup_closed("NewPlayerNamePopup")
shoot("03-tank")

-- The toolkit menu's new player: Coralie.
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(60, "the toolkit menu's second before its new player button")
press("DemoMenu", "newPlayer")
wait_popup("NewPlayerNamePopup", 300)
type("Coralie")
wait(2, "the name's last letter drawn before the picture")
shoot("03-name")
key("Return")
wait_until(function() return player() == "Coralie", player() end, 300, "the new player Coralie")
expect_eq(money(), 500, "the new player's money")
press("DemoMenu", "toTank")
wait_tank_settled(600)

-- Food dropped over the water with the food jar, put away again; a fish eats a piece.
local function satiety()
    local sum = 0
    for _, f in ipairs(fish()) do sum = sum + f.satiety end
    return sum
end
local fed = satiety()
press("TankLayer", "FoodPanel")
wait(30, "the food jar taken before the click over the water")
click(520, 288) -- the water the food is poured into
wait(24, "the food falling before the jar is put away")
-- The food panel hides while its jar is in hand: the jar goes back with a press where its box stands.
press("TankLayer", "food")
wait_until(function() return satiety() > fed, satiety() end, 1800, "a fish to eat a piece of food")
shoot("04-fed")

-- The first hidden-object level from the tank, its tutorial's steps closed, every item found, its
-- statistics counted up and closed; the way back to the tank pays the reward as coins that fall
-- to the floor, and the game saves the payment at once.
local shown = assert(loadfile(scenario_file("../../../ispy/scenario-steps/first-level.lua")))({
    welcome = "shots/05-level.png", statistics = "shots/06-statistics.png"})
for _, name in ipairs({"05-level", "06-statistics"}) do
    expect_picture(crop_picture("shots/" .. name .. ".png", "shots/small-" .. name .. ".png", 0, 0, 1024, 768, 4),
                   "session-" .. name .. ".png")
end
local reward = shown.total
wait_until(function() return ispy() == nil end, 1200, "the hidden-object screen gone")
expect(logged("Game saved (a level's payment)"), "the level's payment was not saved")
wait_tank_settled(900)
wait(120, "two seconds of the tank after the level before the picture")
shoot("07-back-in-tank")

-- The reward's coins lie on the floor; a player clicks them until the counter has booked them all.
wait_coins_still()
click_coins()
wait_until(function() return money() == 500 + reward, money() end, 1800, "the level's coins booked")
wait(120, "two seconds of the booked coins before the picture")
shoot("08-coins")

-- The store: the first fish bought with the new player's coins.
local fishes = #fish()
press("TankLayer", "tankStore")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90, "a second and a half of the open store before the picture")
shoot("09-store")
press("TankLayer", "item0")
wait_takes_press("TankLayer", "StoreBuyFishPopupBuy", 50, "the fish's buy popup taking its buy button")
press("TankLayer", "StoreBuyFishPopupBuy")
wait_until(function() return money() == 400 + reward, money() end, 600, "the fish paid for")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(function() return #fish() == fishes + 1, #fish() end, 1200, "the bought fish in the tank")
wait(90, "a second and a half of the bought fish in the tank before the picture")
shoot("10-bought")

-- The fish encyclopedia: its first fish's page, a drag over the page, closed with Escape.
press("TankLayer", "tankFishipedia")
wait_popup("FishipediaPopup", 600)
press("FishipediaPopupLayer", "0")
wait(90, "a second and a half of the encyclopedia's fish page before the picture")
expect_eq(widget_state("FishipediaPopupLayer", "FishipediaPopup", "Page"), "fish 0", "the encyclopedia's page")
shoot("11-encyclopedia")
drag(560, 438, 760, 418, 6)
key("Escape")
wait_until(function() return not on_screen("FishipediaPopupLayer") end, 600, "the encyclopedia closed")

-- What the save keeps at the end (session.then/then.lua finds it; session-later.user/ is this save):
-- Coralie's coins, three fish.
expect_eq(player(), "Coralie", "the player")
expect_eq(money(), 400 + reward, "the money after the fish")
wait_tank_settled(600)
expect_eq(#fish(), 3, "the fish in the tank")
log("the level paid " .. reward .. "; Coralie keeps " .. money() .. " coins and " .. #fish() .. " fish")

-- No data was missing or doubled, no script failed, no ERROR line.
expect_no_missing_data()

-- Quit: the game saves and ends.
key_ends_game()
