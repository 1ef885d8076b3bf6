-- frames: 9000
-- The fish's shadows on the demo data in developer mode (shadow.data.cmake): in the tank, food is
-- poured low in the water, so that the fish swim down to the floor; then shots are taken at a
-- steady pace, each with where every fish and its shadow are in that very frame (fish_shadows()).
-- frames.txt beside the shots holds, for each shot and fish: shot, fish name, height over the
-- floor, the shadow's point and the fish's point (x, and y from the bottom of the window). Last, a
-- fish low over the floor (below 170) must cast a soft ellipse there: against the shots in which no
-- fish is near that point, the middle of the shadow is darker and the floor beside it is as it was.
-- A rectangle of the fish's texture, as the shadow once was, changes the floor beside it too.
-- Points are the window's pixels, rows from the top.
start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
-- The question shrinks away after its answer (popup() already tells none).
wait(120, "the name question shrinking away")

-- The food jar, and food poured low in the water.
press("TankLayer", "FoodPanel")
wait(30, "the food jar in hand before the pour")
-- Poured at a place in the water.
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
    wait(36, "the fish swimming between two shots")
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
expect(logged("FoodPanel: 3 food pieces at"), "the food was never poured")
for _, unwanted in ipairs({"Lua error", "LUA: Error in call"}) do
    expect(not logged(unwanted), "the log has \"" .. unwanted .. "\"")
end

-- The mean grey of a part of a shot, in thousandths.
local function grey(shot, x, y, width, height)
    local r, g, b = mean_colour("shots/" .. shot .. ".png", x, y, width, height)
    return (0.299 * r + 0.587 * g + 0.114 * b) * 1000 / 255
end
local checked, aside, unshaded, covered = 0, 0, 0, 0
for _, r in ipairs(all) do
    local alone = r.height >= 60 and r.height < 170 and r.x >= 100 and r.x <= 800
    -- Another fish's shadow in the same shot, near enough to reach the floor beside this one, or that
    -- fish itself in front of it: the row is left out. Its shadow's ellipse reaches about 60 pixels
    -- across and 30 up and down from its point; the fish itself is smaller.
    for _, o in ipairs(all) do
        if alone and o.shot == r.shot and o.name ~= r.name and
            (near(o.x, o.y, r.x, r.y, 170, 60) or near(o.fx, o.fy, r.x, r.y, 120, 40)) then
            alone = false
        end
    end
    -- The shots with no fish and no shadow within 150 pixels of this shadow: the median of each part
    -- over them is the floor without the shadow (a food piece or a coin passing one of them does not
    -- count).
    local references = {}
    if alone then
        for _, shot in ipairs(order) do
            local clear = true
            for _, o in ipairs(all) do
                if o.shot == shot and (within150(o.x, o.y, r.x, r.y) or within150(o.fx, o.fy, r.x, r.y)) then
                    clear = false
                end
            end
            if clear then references[#references + 1] = shot end
        end
    end
    local top = 768 - r.y
    local parts = {{r.x - 12, top - 7, 40, 14}, {r.x - 90, top - 5, 16, 10}, {r.x + 74, top - 5, 16, 10}}
    -- A shadow behind a decoration (the rock, the shell, a plant) is hidden, as it should be: only a
    -- shadow on open floor, whose every part is the blue of the water, is measured.
    local open = #references > 0
    for _, part in ipairs(open and parts or {}) do
        open = open and blue_share("shots/" .. references[1] .. ".png", table.unpack(part)) >= 950
    end
    if open then
        local shown, floor = {}, {}
        for index, part in ipairs(parts) do
            shown[index] = grey(r.shot, table.unpack(part))
            local samples = {}
            for _, reference in ipairs(references) do samples[#samples + 1] = grey(reference, table.unpack(part)) end
            table.sort(samples)
            floor[index] = samples[math.floor(#samples / 2) + 1]
        end
        local darker = (floor[1] - shown[1]) * 1000 / floor[1]
        local changes = {(shown[2] - floor[2]) * 1000 / floor[2], (shown[3] - floor[3]) * 1000 / floor[3]}
        log(string.format("%s: a fish at height %d, its shadow at %d, %d darker by %.0f per mille than the median of "
                          .. "%d shots; the floor beside it changed by %.0f and %.0f per mille", r.shot, r.height, r.x,
                          top, darker, #references, changes[1], changes[2]))
        -- The shadow's alpha falls from the floor to nothing at 300: so does the darkening required.
        local least = math.floor((300 - r.height) / 20)
        if darker < -least then
            -- A fed fish's experience star, a coin or a pellet over the shadow's place makes it
            -- brighter than the bare floor, as no shadow can: the shot is set aside.
            covered = covered + 1
        elseif darker < least then
            -- The fish may have swum on between the state and the picture: counted; shadows missing
            -- from most shots fail below.
            unshaded = unshaded + 1
        elseif math.abs(changes[1]) > 8 or math.abs(changes[2]) > 8 then
            -- Another fish or a falling pellet beside the shadow in one shot: set aside. A shadow drawn
            -- as a block of the fish's picture darkens the floor beside it in most.
            aside = aside + 1
        else
            checked = checked + 1
        end
    end
end
expect(checked > 0 or covered == 0, "the floor under the fish was brighter than the bare floor in " .. covered
       .. " shots and darker in none: no shadow was seen")
expect(checked > 0, "no shot had a fish low over the floor with a clear shot to compare")
expect(unshaded <= checked, "no shadow under the fish in " .. unshaded .. " shots, a shadow in " .. checked)
expect(aside <= checked, "the shadows are not soft ellipses: the floor beside them changed in " .. aside
       .. " shots, stayed in " .. checked)

key_ends_game()
