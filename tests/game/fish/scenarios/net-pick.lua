-- frames: 6000
-- The landing net on a fish held nearly still (developer mode, net-pick.data.cmake: Control and the
-- wheel slow the game a hundredfold): a press at the fish's drawn centre, one on the lowest drawn
-- row of its body under the centre and one on the last drawn pixel of its tail along the centre's
-- row each open the sell-fish question; Escape keeps the fish.
-- Where the fish is drawn is read from a screenshot of the still tank (Sunny, the orange fish of
-- the demo tank). Points are the window's pixels, rows from the top.
-- The fish's orange, white and peach against the water's blues and greys.
local FISH = {150, 255, 0, 255, 0, 255}

local function game_slowed(slow)
    move(512, 600)
    key_down("Left Ctrl")
    wheel(512, 600, slow and -6 or 6)
    key_up("Left Ctrl")
end

-- The point of Sunny as drawn now: its centre, the lowest drawn pixel of its body (the one nearest
-- under the centre on the lowest row), the farthest drawn pixel from the centre along the fish (its
-- tail's or its nose's tip), each among the fish's pixels around the centre in the screenshot.
local function drawn_point(which, shot)
    local cx, cy = fish_place("Sunny")
    expect(cx and cx > 60 and cx < 860 and cy > 140 and cy < 600, "Sunny out of the net's reach: " .. tostring(cx) ..
           ", " .. tostring(cy))
    local function fish_at(x, y)
        return range_share(shot, x, y, 1, 1, table.unpack(FISH)) == 1000
    end
    expect(fish_at(cx, cy), "Sunny not drawn at its centre " .. cx .. ", " .. cy)
    if which == "the centre" then return cx, cy end
    -- A drawn pixel counts with its right neighbour drawn too (no lone glint of the water); the
    -- search goes by rows or columns of the part around the centre, then along the one found.
    local function pair_at(x, y)
        return range_share(shot, x, y, 2, 1, table.unpack(FISH)) == 1000
    end
    local function share(x, y, width, height)
        return range_share(shot, x, y, width, height, table.unpack(FISH))
    end
    if which == "the lower edge" then
        for y = cy + 24, cy, -1 do
            if share(cx - 48, y, 97, 1) > 0 then
                for d = 0, 48 do
                    for _, x in ipairs({ cx - d, cx + d }) do
                        if pair_at(x, y) then return x, y end
                    end
                end
            end
        end
    else
        for d = 48, 0, -1 do
            for _, x in ipairs({ cx + d, cx - d }) do
                if share(x, cy - 24, 1, 49) > 0 then
                    for y = cy - 24, cy + 24 do
                        if pair_at(x, y) then return x, y end
                        if pair_at(x - 1, y) then return x - 1, y end
                    end
                end
            end
        end
    end
    fail("no drawn pixel of Sunny found for " .. which .. " around " .. cx .. ", " .. cy)
end

start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120, "the name question shrinking away")
press("TankLayer", "tankNet")
wait(30, "the landing net taken")
game_slowed(true)
expect(game_speed() < 0.02, "the game not slowed down: " .. game_speed())
for _, which in ipairs({ "the centre", "the lower edge", "the tail's end" }) do
    move(40, 700)
    wait(2, "the pointer aside before the picture")
    local x, y = drawn_point(which, screenshot("shots/still-" .. which:gsub("%W", "") .. ".png"))
    log("the net at " .. which .. " of Sunny: " .. x .. ", " .. y)
    click(x, y)
    wait_until(function() return popup() == "SellFishPopup", popup() end, 30,
               "the sell-fish question for a press at " .. which .. " (" .. x .. ", " .. y .. ")")
    -- Escape keeps the fish at once; the net again for the next press.
    key("Escape")
    wait_until(function() return not popup() end, 60, "the question closed")
    wait(30, "the tank back before the net is taken again")
    press("TankLayer", "tankNet")
    wait(30, "the landing net taken again")
end
game_slowed(false)
expect(game_speed() == 1, "the game's speed not back: " .. game_speed())
expect_eq(#fish(), 2, "the fish after the questions")
pass()
