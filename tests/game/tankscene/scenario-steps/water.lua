-- The water's steps, the same at both ends of the graphics quality (the scenarios beside say which,
-- their .data.cmake sets it): in the tank, a shot of the still water while no fish swims over the
-- rock and the shell on the floor; a click in the open water above the floor and shots while its
-- ring spreads; a drag across the water and a shot of its ripples; last, experience stars and a
-- purse of coins (the developer keys 9 and 8) falling through the water. At quality 2 (the
-- settings' own) the tank is drawn through its scene target and the "Ripple" program; at quality 0
-- it draws straight to the screen. The still water looks the same either way: the rock and the
-- shell on the floor stand where they do without the effect (the other quality's references). The
-- click reaches the water and the shots show its ripples; the water's fog fades the shell at the
-- back of the floor. Points are the window's pixels, rows from the top.
local quality = ...
local other = quality == 2 and 0 or 2
-- The share of a part of two shots that differs by more than a fuzz of 8 %, in thousandths.
local function changed(a, b, x, y, width, height)
    return changed_share(a, b, x, y, width, height, 20.4)
end

start_new_player()
expect(logged(quality == 2 and "Tank: the water effect is on" or "Tank: the water effect is off"),
       "the water effect not " .. (quality == 2 and "on" or "off") .. " at quality " .. quality)
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
-- The question shrinks away after its answer (popup() already tells none).
wait(120, "the name question shrinking away")
move(40, 68)
wait(2, "the pointer resting at the corner")

-- Where the fish are, for the messages of the waits.
local function places()
    local shown = {}
    for _, f in ipairs(fish()) do shown[#shown + 1] = f.name .. " at " .. f.x .. ", " .. f.y end
    return table.concat(shown, "; ")
end
-- No fish within the box (a fish reaches about 60 pixels round its point).
local function no_fish_in(left, top, right, bottom)
    return function()
        for _, f in ipairs(fish()) do
            if f.x > left and f.x < right and f.y > top and f.y < bottom then return false, places() end
        end
        return true
    end
end
-- No fish within 150 pixels of the point: a press on a fish clicks the fish, not the water.
local function open_water_at(x, y)
    return function()
        for _, f in ipairs(fish()) do
            if (f.x - x) ^ 2 + (f.y - y) ^ 2 < 150 ^ 2 then return false, places() end
        end
        return true
    end
end

-- The still water: the rock and the shell lie at x 190 to 530, 520 to 640 from the top.
wait_until(no_fish_in(130, 460, 590, 700), 1800, "no fish over the rock and the shell")
screenshot("shots/still.png")
-- The floor as its reference shows it; the light's rays over it sway, and the frame of the shot
-- follows the fish, so a colour may lie a few steps off.
expect_picture(crop_picture("shots/still.png", "shots/still-floor.png", 190, 520, 340, 120),
               "water-floor-" .. quality .. ".png", 16)
-- The water's fog: the pink shell at the back of the floor (800 deep) is more than half faded into
-- the water's blue, so the middle of it is no longer redder than blue. Drawn without the fog it is a
-- warm pink (red 240, blue 190).
local red, _, blue = mean_colour("shots/still.png", 434, 548, 40, 24)
expect(math.floor(red) <= math.floor(blue), string.format("the shell at quality %d shows no fog: red %.0f over blue %.0f",
                                                          quality, red, blue))
-- The still water of both qualities: through the water the rock and the shell are where they are
-- without it (the other quality's still floor is its scenario's reference picture), and the whole
-- tank at half its size is the other quality's (its reference made from its still shot by the same
-- scaling). Over the whole tank only the swimming fish and the swaying plants differ (about 15
-- thousandths); a fish over the rock changes up to about 20 there; a 3D layer out of place moves
-- every decoration, a rock and shell out of place change several times that.
local floor = changed("shots/still-floor.png", scenario_file("water-floor-" .. other .. ".png"), 0, 0, 340, 120)
local tank = changed(halve_picture("shots/still.png", "shots/still-tank.png", 0, 90, 900, 560),
                     scenario_file("water-tank-" .. other .. ".png"), 0, 0, 450, 280)
log(string.format("the still tank of qualities %d and %d differs in %.0f thousandths at the rock and shell, %.0f in "
                  .. "all", quality, other, floor, tank))
expect(floor < 30 and tank < 40, string.format("the tank through the water effect does not look like the tank drawn "
       .. "straight: %.0f thousandths at the rock and shell, %.0f in all", floor, tank))

-- The click's ring (at quality 0 on the glass, at quality 2 in the water) lives 0.9 s: shots over
-- its life.
wait_until(open_water_at(180, 208), 1800, "open water at 180, 208")
local presses = tank_presses().water_clicks
click(180, 208)
-- The shots while the ring spreads round the click: the largest change counts.
local ring = 0
for shot = 1, 9 do
    wait(6, "the ring spreading before the next shot")
    ring = math.max(ring, changed("shots/still.png", screenshot("shots/click-" .. shot .. ".png"), 60, 88, 240, 240))
end
expect(tank_presses().water_clicks > presses, "the click at quality " .. quality .. " did not reach the water")
-- The drag: a second press at the same point, moved across the water to x 720.
wait_until(open_water_at(180, 208), 1800, "open water at 180, 208 again")
drag(180, 208, 720, 208, 21)
screenshot("shots/ripples.png")
-- The ripples in the open water above the floor, against the still water: at quality 0 the click's
-- ring spreads round the click; at quality 2 the drag's ripples bend the water along its path from
-- x 180 to 720. A fish swimming through a part changes a few thousandths of it.
local rippled = quality == 2 and changed("shots/still.png", "shots/ripples.png", 170, 130, 560, 160) or ring
local least = quality == 2 and 20 or 10
log(string.format("the ripples at quality %d change %.0f thousandths of the water they cross", quality, rippled))
expect(rippled >= least, string.format("the ripples at quality %d do not show: %.0f thousandths of the water they "
       .. "cross changed, at least %d expected", quality, rippled, least))
wait(18, "the ripples calming before the shot after them")
screenshot("shots/ripples-after.png")

-- Stars and coins from the middle of the screen, the stars half a second after the coins: shots
-- while they shed their trails of sparks on the way down.
local coins_before = #coins()
type("9")
type("8")
wait_until(function() return #coins() > coins_before, #coins() end, 120, "the purse's coins")
wait(12, "the stars following the coins")
for shot = 1, 4 do
    wait(12, "the fall going on before its next shot")
    screenshot("shots/fall-" .. shot .. ".png")
end
-- The stars and the coins fell through the water: the two stars' trails of sparks.
local _, trails = logged("the particle effect StarTrace")
expect((trails or 0) >= 2, "the stars at quality " .. quality .. " shed " .. (trails or 0) .. " trails of sparks, 2 expected")
expect(not logged("LUA: Error in call"), "a script error at quality " .. quality)

key_ends_game()
