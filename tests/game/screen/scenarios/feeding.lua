-- frames: 12000
-- The demo data as a player feeds the fish: the load screen's click leads to the tank screen, a
-- click on the food button turns the mouse into the jar, a click on the water pours the food, a
-- fish sets off for it (smacking its lips), eats and gulps down its last crumb, and Alt+F4 ends the
-- game with the tank saved (the next start, feeding.then, finds the pieces eaten in the save written at the shutdown). The
-- pictures: the food button's jar in the panel row, the jar at the mouse while pouring. Points are the window's
-- pixels, rows from the top.
start_new_player()
expect(logged("panels from ISpyPanels.xml"), "the tank screen read no panels file")
-- The tools slide in.
wait(90, "the tools sliding in before the tank's picture")
screenshot("shots/tank.png")
expect_picture(crop_picture("shots/tank.png", "shots/tank-button.png", 140, 692, 40, 40), "feeding-button.png")
-- The food button's orange jar in the panel row.
local jar = {0xD8, 0x90, 0x40}
local button = colour_share("shots/tank.png", 140, 692, 40, 40, jar[1], jar[2], jar[3], 31)
expect(button >= 20, "the food button's jar is not on the picture: " .. button .. " thousandths of its colour")

local function satiety()
    local sum = 0
    for _, f in ipairs(fish()) do sum = sum + f.satiety end
    return sum
end
local function feeding()
    local names = {}
    for _, f in ipairs(fish()) do
        if f.behaviour == "BEHAVIOUR_FEEDING" then names[#names + 1] = f.name end
    end
    return names
end
local fed = satiety()

-- The jar, then the pour 40 pixels below the mouse, which stands at (520, 479) or (520, 480) of the
-- design (y up).
press("TankLayer", "FoodPanel")
wait(30, "the food jar in hand")
click(520, 288) -- the water the food is poured into
-- The pour comes some 0.4 s after the click; the jar stands at the mouse again 0.3 s later.
wait(40, "the pour before its picture")
screenshot("shots/pour.png")
expect_picture(crop_picture("shots/pour.png", "shots/pour-jar.png", 470, 238, 100, 100), "feeding-jar.png")
local poured = logged("FoodPanel: 3 food pieces at (")
local place = poured and log_line(poured):match("3 food pieces at (%b())")
expect(place == "(520, 439)" or place == "(520, 440)", "the pour is not 40 pixels off the mouse: " .. tostring(place))
local held = colour_share("shots/pour.png", 470, 238, 100, 100, jar[1], jar[2], jar[3], 31)
expect(held >= 10, "the jar at the mouse is not on the picture: " .. held .. " thousandths of its colour")
wait(24, "the pellets falling before their picture")
screenshot("shots/pour2.png")
-- The pellets falling in the column below the mouse.
expect_picture(crop_picture("shots/pour2.png", "shots/pour2-pellets.png", 505, 328, 30, 240), "feeding-pellets.png")

-- A fish sets off for the food and eats it within seconds; then the jar goes back to its button.
local set_off, counted = false, 0
wait_until(function()
    set_off = set_off or #feeding() > 0
    counted = counted + 1
    return counted > 336
end, 400, "six seconds of the fish at the food")
expect(set_off, "no fish set off for the food")
press("TankLayer", "food")
wait(30, "the jar back at its button before the picture")
screenshot("shots/later.png")
-- A fish that has eaten gulps down its last crumb when its feeding is over.
wait_until(function() return #feeding() == 0, table.concat(feeding(), ", ") end, 1800, "the fed fish's feeding over")
expect(satiety() > fed, "no fish ate: satiety " .. satiety() .. ", " .. fed .. " before the food")
-- Until the star tutorial has run, a fish counts the pieces it eats in the player's profile.
local pieces = player_int("tutorial_num_piece") or 0
expect(pieces >= 1, "the profile counts no piece eaten")
-- The pellets are flakes seen edge on, a few pixels each, in water the fish swim through: their
-- share of the column below the mouse is told, not judged.
local pellets = {}
for _, shot in ipairs({"tank", "pour", "pour2", "later"}) do
    pellets[#pellets + 1] = shot .. " " .. colour_share("shots/" .. shot .. ".png", 505, 328, 30, 240, 0x3A, 0x9A, 0x2A, 38)
end
log("pieces eaten " .. pieces .. "; the pellets' thousandths of the column: " .. table.concat(pellets, ", "))
expect_no_error_of({"Panels file", "TankWidget", "FoodPanel", "CursorPanel", "LandingNetPanel", "MoveDecorationPanel",
                    "CheckForRunBackupTutorial", "CheckFishesFear", "TankLayer"})
key_ends_game()
