-- frames: 12000
-- A minute of the tank on the demo data with partial redraw checked (redraw-tank.data.cmake): every
-- frame drawn only where it changed is also drawn whole from the same start, and the two pictures
-- are the same to the last pixel. The minute: the fish swimming, a pour of food they swim to,
-- a purse of coins ("8", the developer keys being on) falling to the floor and clicked, the main
-- menu's panels sliding in, the options popup opening over it and closing, back to the tank.
local steps = assert(loadfile(scenario_file("../scenario-steps/redraw.lua")))()

start_new_player()
local start = frame()
steps.play(180, "the fish swimming")

-- Food poured into the water; the fish swim to it.
press("TankLayer", "food")
steps.play(30, "the food jar in hand")
click(520, 288) -- the water the food is poured into
steps.play(360, "the food falling and the fish eating it")
press("TankLayer", "food")
steps.play(30, "the jar back in its box")

-- The purse's coins fall to the floor and are clicked.
local money_before = money()
type("8")
steps.play_until(function() return #coins() > 0 end, 300, "the purse's coins")
steps.play(60, "the coins falling")
wait_coins_still()
click_coins()
steps.play_until(function() return money() > money_before end, 900, "the coins booked")

-- The main menu's panels slide in; the options popup opens over them and closes.
press("TankLayer", "mainMenu")
steps.play_until(function() local r, settled = regime() return r == "MainMenu" and settled end, 900, "the main menu")
press("TankLayer", "menuOptions")
steps.play_until(function() local name, placed = popup() return name == "OptionsPopup" and placed end, 900,
                 "the options popup opening")
steps.play(30, "the options standing open")
key("Return")
steps.play_until(function() return popup() ~= "OptionsPopup" end, 600, "the options popup closing")
steps.play(60, "the options' closing")
mouse_down(512, 438) -- the play button
steps.play(6, "the play button held")
mouse_up(512, 438)
steps.play_until(function() local r, settled = regime() return r == "Tank" and settled end, 900, "back in the tank")

-- The rest of the minute: the fish swimming.
steps.play(math.max(0, 3600 - (frame() - start)), "the rest of the minute in the tank")
local r = steps.report("the tank's minute")
expect(r.checked >= 1000, "only " .. r.checked .. " frames drawn in parts and checked")
pass()
