-- The water's steps, the same at both ends of the graphics quality (the scenarios beside say which,
-- their .data.cmake sets it): in the tank, a shot of the still water while no fish swims over the
-- rock and the shell on the floor; a click in the open water above the floor and shots while its
-- ring spreads; a drag across the water and a shot of its ripples; last, experience stars and a
-- purse of coins (the developer keys 9 and 8) falling through the water. The run's check compares
-- the shots. Points are the window's pixels, rows from the top.
local quality = ...

start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
-- The question shrinks away after its answer (popup() already tells none).
wait(120)
move(40, 68)
wait(2)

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

-- The click's ring (at quality 0 on the glass, at quality 2 in the water) lives 0.9 s: shots over
-- its life.
wait_until(open_water_at(180, 208), 1800, "open water at 180, 208")
click(180, 208)
for shot = 1, 9 do
    wait(6)
    screenshot("shots/click-" .. shot .. ".png")
end
-- The drag: a second press at the same point, moved across the water to x 720.
wait_until(open_water_at(180, 208), 1800, "open water at 180, 208 again")
drag(180, 208, 720, 208, 21)
screenshot("shots/ripples.png")
wait(18)
screenshot("shots/ripples-after.png")

-- Stars and coins from the middle of the screen, the stars half a second after the coins: shots
-- while they shed their trails of sparks on the way down.
local coins_before = #coins()
type("9")
type("8")
wait_until(function() return #coins() > coins_before, #coins() end, 120, "the purse's coins")
wait(12)
for shot = 1, 4 do
    wait(12)
    screenshot("shots/fall-" .. shot .. ".png")
end

expect_game_end(600)
key("alt+F4")
wait(600)
