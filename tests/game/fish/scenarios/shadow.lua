-- frames: 9000
-- The fish's shadows on the demo data in developer mode (shadow.data.cmake): in the tank, food is
-- poured low in the water, so that the fish swim down to the floor; then shots are taken at a
-- steady pace, each with where every fish and its shadow are in that very frame (fish_shadows()).
-- frames.txt beside the shots holds, for each shot and fish: shot, fish name, height over the
-- floor, the shadow's point and the fish's point (x, and y from the bottom of the window);
-- shadow.check.cmake measures the shadows in the shots. Points are the window's pixels, rows from
-- the top.
start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
-- The question shrinks away after its answer (popup() already tells none).
wait(120)

-- The food jar, and food poured low in the water.
click(160, 712)
wait(30)
click(480, 478)
move(60, 318)

local frames
-- The rows the check can measure, as shadow.check.cmake picks them: a fish low over the floor
-- (height 60 to 169) with its shadow between x 100 and 800, no other fish or its shadow beside it
-- in that shot, and a shot with no fish and no shadow within 150 pixels of that shadow, where the
-- floor is open (a shadow behind a decoration is not measured).
local all, order = {}, {}
local function near(x, y, px, py, reachx, reachy)
    return x - px < reachx and x - px > -reachx and y - py < reachy and y - py > -reachy
end
local function within150(x, y, px, py) return (x - px) ^ 2 + (y - py) ^ 2 < 22500 end
local function measurable()
    local count = 0
    for _, r in ipairs(all) do
        if r.height >= 60 and r.height < 170 and r.x >= 100 and r.x <= 800 then
            local alone = true
            for _, o in ipairs(all) do
                if o.shot == r.shot and o.name ~= r.name and
                    (near(o.x, o.y, r.x, r.y, 170, 60) or near(o.fx, o.fy, r.x, r.y, 120, 40)) then
                    alone = false
                end
            end
            -- The first shot with no fish and no shadow within 150 pixels: the floor there is open
            -- when every part of it is at least 95 per cent in the blue of the water or the gravel.
            local reference
            for _, shot in ipairs(order) do
                local clear = true
                for _, o in ipairs(all) do
                    if o.shot == shot and (within150(o.x, o.y, r.x, r.y) or within150(o.fx, o.fy, r.x, r.y)) then
                        clear = false
                    end
                end
                if clear and not reference then reference = shot end
            end
            if alone and reference then
                local top = 768 - r.y
                local open = blue_share("shots/" .. reference .. ".png", r.x - 12, top - 7, 40, 14) >= 950 and
                             blue_share("shots/" .. reference .. ".png", r.x - 90, top - 5, 16, 10) >= 950 and
                             blue_share("shots/" .. reference .. ".png", r.x + 74, top - 5, 16, 10) >= 950
                if open then count = count + 1 end
            end
        end
    end
    return count
end

-- Shots at a steady pace while the fish swim, until four rows can be measured, at most 90; food is poured again once the fish have stayed high for six
-- shots (they rise when it is eaten): the food jar is still in hand.
local high = 0
for number = 1, 90 do
    wait(36)
    local shot = "frame-" .. number
    -- The state of the frame the shot shows: both are taken in this frame.
    local low = false
    local rows = {}
    for _, f in ipairs(fish_shadows()) do
        local row = {shot = shot, name = f.name:gsub(" ", "_"), height = math.floor(f.height), x = f.x,
                     y = 768 - f.y, fx = f.fx, fy = 768 - f.fy}
        rows[#rows + 1] = row
        low = low or f.height < 170
    end
    local path = screenshot("shots/" .. shot .. ".png")
    if not frames then
        frames = assert(io.open(path:gsub("[^/]*$", "") .. "frames.txt", "w"))
    end
    order[#order + 1] = shot
    for _, row in ipairs(rows) do
        all[#all + 1] = row
        frames:write(string.format("%s %s %d %d %d %d %d\n", row.shot, row.name, row.height, row.x, row.y, row.fx,
                                   row.fy))
    end
    local count = measurable()
    if count >= 4 then
        log(count .. " rows to measure after shot " .. number)
        break
    end
    high = low and 0 or high + 1
    if high >= 6 then
        click(480, 478)
        move(60, 318)
        high = 0
        log("food poured again at shot " .. number)
    end
end
frames:close()

expect_game_end(600)
key("alt+F4")
wait(600)
