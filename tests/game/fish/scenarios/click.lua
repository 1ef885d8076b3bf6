-- frames: 12000
-- A clicked fish on the demo data: in the tank, a swimming fish is clicked while the other fish is
-- in view; it turns to the player, says a line in a speech balloon and does its species' trick.
-- Clicked again at once it is cross, and once more it frowns again. It thinks of a decoration, the
-- other fish (surprised to be spoken to) answers, hearts rise from the clicked fish's mouth, and
-- two taps on the glass beside the other fish scare it twice before it dashes off. Shots before
-- the click and while the fish talks, thinks, is answered and sends up hearts, each against its
-- reference, and the balloon's white and the hearts' pink measured on them. Points are the window's
-- pixels, rows from the top.
start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
-- The question shrinks away after its answer (popup() already tells none).
wait(120, "the name question shrinking away")

local function find(name)
    for _, f in ipairs(fish()) do
        if f.name == name then return f end
    end
end
local function described()
    local parts = {}
    for _, f in ipairs(fish()) do
        local does = fish_does(f.name)
        parts[#parts + 1] = string.format("%s at %d, %d (%s, %s, %s %s)", f.name, f.x, f.y, f.behaviour, does.action,
                                          does.panel, does.panel_state)
    end
    return table.concat(parts, "; ")
end
-- What the fish's parts showed at any frame of the waits that note them.
local seen = {}
local clicked, other
local function note()
    local c, o = fish_parts(clicked), other and fish_parts(other)
    local does = fish_does(clicked)
    seen.clicked_surprised = seen.clicked_surprised or c.face == "surprise"
    -- (Its fins rest, "", while its turn to the player holds them.)
    seen.clicked_still = seen.clicked_still or ((c.fins == "wait pose" or c.fins == "") and c.tail == "wait pose")
    seen.hint = seen.hint or (does.panel == "speech" and does.hint)
    if o then
        local answering = fish_does(other)
        -- Its surprise comes once the face it wears now has passed.
        seen.other_surprised = seen.other_surprised or o.face == "surprise" or
                               (find(other).behaviour == "BEHAVIOUR_DIALOG_ANSWER" and o.face_queued > 0)
        seen.other_looks = seen.other_looks or o.eyes == "looking at the point"
        seen.other_dialog = seen.other_dialog or (answering.dialog and answering.panel == "speech")
        seen.other_trick = seen.other_trick or answering.trick ~= ""
    end
end
-- wait_until, noting the parts each frame.
local function wait_noting(condition, limit, what)
    return wait_until(function()
        note()
        return condition()
    end, limit, what)
end
local function panel_shown(name, kind)
    local does = fish_does(name)
    return does.panel == kind and does.panel_state == "shown", described()
end

move(40, 68)
wait(18, "the pointer off the tank before the picture")
expect_shot("before", "click-before.png")

-- A fish to click: not under the top panel (its balloon would talk into it), while the other fish,
-- swimming on its own with nothing to say, is well inside the part of the screen where the game
-- counts a fish as seen by the player.
local function clickable(f) return f.x > 20 and f.x < 900 and f.y > 268 and f.y < 668 end
local function in_view(f) return f.x > 120 and f.x < 900 and f.y > 258 and f.y < 648 end
wait_until(function()
    local list = fish()
    if #list ~= 2 then return false, described() end
    for i = 1, 2 do
        local f, o = list[i], list[3 - i]
        if clickable(f) and in_view(o) and o.behaviour == "BEHAVIOUR_IDLE_SWIMMING" and fish_does(o.name).panel == "" and
            fish_does(f.name).panel == "" then
            clicked, other = f.name, o.name
            return true
        end
    end
    return false, described()
end, 3600, "a fish to click with the other in view")
log("clicks " .. clicked .. "; " .. described())
click(fish_place(clicked))
-- Surprised by the click, it holds its fins and tail still while it talks.
wait_noting(function() return find(clicked).behaviour == "BEHAVIOUR_FISH_CLICK", described() end, 6,
           "the clicked fish's reaction")
-- The device skins the demo's fish, so the pick under the pointer is the fish drawn in its colour.
expect(logged('picked under the pointer by its colour ("FishPick")'), "the fish not picked by its colour")
-- Clicked again while it holds still it is cross; once more while it frowns, it frowns again after.
click(fish_place(clicked))
wait_noting(function() return fish_does(clicked).action == "Action_FISH_CROSS", described() end, 6,
           "the fish clicked again cross")
click(fish_place(clicked))
wait_noting(function()
    local parts = fish_parts(clicked)
    return parts.face == "anger" and parts.face_queued > 0, parts.face .. " and " .. parts.face_queued .. " after"
end, 6, "the fish clicked yet again frowning once more after its frown")
move(40, 68)

-- It says its line in a speech balloon, then does its trick to its end.
wait_noting(function() return panel_shown(clicked, "speech") end, 600, "the clicked fish's speech balloon")
local line = fish_does(clicked).content
expect(line:find("^FishSays_") ~= nil, "the balloon says " .. line)
wait(12, "the balloon's text in place before the picture")
expect_shot("talk", "click-talk.png")
local trick
wait_noting(function() trick = fish_does(clicked).trick return trick ~= "", described() end, 900, "the trick")
log("says " .. line .. ", does the trick " .. trick)
wait_noting(function() return fish_does(clicked).trick == "", fish_does(clicked).trick end, 900,
           "the trick played to its end")
expect(seen.clicked_surprised, "the clicked fish never looked surprised")
expect(seen.clicked_still, "the clicked fish did not hold its fins and tail still")
-- Its line waited for the player: the balloon asked for a click.
expect(seen.hint, "the clicked fish's balloon never asked for a click")
expect_logged_in_order({"Fish: the trick " .. trick .. " plays", "Fish: the trick " .. trick .. " played to its end"})

-- The thought of a decoration, with the fish's eyes closed.
wait_noting(function() return panel_shown(clicked, "thought") end, 900, "the clicked fish's thought")
local thought = fish_does(clicked).content
expect(thought:find("^Decor_") ~= nil, "the fish thinks of " .. thought)
wait(12, "the thought's bubble in place before the picture")
expect_shot("think", "click-think.png")

-- The other fish, in view when the fish was clicked, waits for its turn and answers after the
-- thought.
expect_eq(find(other).behaviour, "BEHAVIOUR_DIALOG_ANSWER", "the other fish's behaviour")
wait_noting(function() return panel_shown(other, "speech") end, 900, "the other fish's answer")
wait(12, "the answer's balloon in place before the picture")
expect_shot("answer", "click-answer.png")

-- When the thought has gone, hearts rise from the clicked fish's mouth.
wait_noting(function()
    local does = fish_does(clicked)
    return does.panel == "effect" and does.content:find("^Hearts") ~= nil and does.panel_state == "shown", described()
end, 900, "the hearts")
expect(logged("Fish: the particle effect Hearts"), "no particle effect Hearts")
wait(30, "half a second of the hearts rising before the first picture")
expect_shot("hearts-1", "click-hearts-1.png")
wait(30, "the hearts risen half a second more before the second picture")
expect_shot("hearts-2", "click-hearts-2.png")

-- The clicked fish's next behaviour ends the dialog, and the answering fish swims on.
wait_noting(function() return find(clicked).behaviour ~= "BEHAVIOUR_FISH_CLICK", described() end, 1200,
           "the clicked fish swimming on")
-- It swims on with a brisk beat of its fins.
local parts = fish_parts(clicked)
expect(parts.fins == "normal move 2" and parts.tail == "normal move",
       "the clicked fish swims on with its fins " .. parts.fins .. " and its tail " .. parts.tail)
wait_noting(function() return find(other).behaviour ~= "BEHAVIOUR_DIALOG_ANSWER", described() end, 600,
           "the answering fish swimming on")
-- The fish in view, surprised to be spoken to, looked over at the clicked fish, answered in the
-- dialog scene and did its trick as it answered.
expect(seen.other_surprised, "the answering fish never looked surprised")
expect(seen.other_looks, "the answering fish's eyes never looked over at a point")
expect(seen.other_dialog, "the answering fish never spoke in the dialog scene")
expect(seen.other_trick, "the answering fish did no trick as it answered")

-- A tap on the glass 70 pixels beside the other fish, on the side away from the clicked fish: the
-- game gives a tap to the nearest fish within 120 pixels, so the clicked fish lies more than 200
-- pixels from the point.
local tx, ty
wait_until(function()
    local f, c = find(other), find(clicked)
    if f.x <= 100 or f.x >= 880 or f.y <= 108 or f.y >= 648 then return false, described() end
    tx, ty = c.x > f.x and f.x - 70 or f.x + 70, f.y
    return (c.x - tx) ^ 2 + (c.y - ty) ^ 2 > 200 ^ 2, described()
end, 3600, "the other fish where a tap beside it reaches it alone")
log("taps at " .. tx .. ", " .. ty .. "; " .. described())
click(tx, ty)
wait_until(function() return find(other).behaviour == "BEHAVIOUR_GLASS_CLICK", described() end, 6,
           "the tapped fish frightened")
expect_eq(fish_does(other).taps, 1, "the taps counted")
-- Its eyes dart to the glass at once.
local eyes = fish_parts(other)
expect(eyes.eyes == "turning" and eyes.eye_turns >= 1, "the frightened fish's eyes " .. eyes.eyes .. " through "
       .. eyes.eye_turns .. " directions")
-- Tapped again at the same place, a second after the first, while it still holds still: a second
-- fright.
wait(60, "a second after the first tap, the fish still holding still")
click(tx, ty)
wait_until(function() return fish_does(other).taps == 2, fish_does(other).taps end, 6, "the second tap counted")
-- A fish tapped again takes a second fright after the first.
expect(fish_parts(other).face_queued > 0, "the fish tapped again took no second fright")
move(40, 68)
-- Its fright over, it dashes off.
wait_until(function() return fish_does(other).action == "Action_FISH_FLEE", described() end, 600,
           "the frightened fish dashing off")
for _, unwanted in ipairs({"Lua error", "LUA: Error in call", "NoSuchText", "No fish with index"}) do
    expect(not logged(unwanted), "the log has \"" .. unwanted .. "\"")
end
-- The speech balloon: its white body over the blue water (the shot's 900x560 from row 90 down,
-- above the floor and left of the button column). The water of a shot without a balloon has almost
-- no white, so 4 thousandths are the balloon's.
local function water(shot, ranges)
    return range_share("shots/" .. shot .. ".png", 0, 90, 900, 560, table.unpack(ranges))
end
local WHITE, PINK = {230, 255, 230, 255, 230, 255}, {205, 255, 0, 152, 64, 203}
local white_talking = water("talk", WHITE)
expect(white_talking > 4, "the screenshot shows no balloon: " .. water("before", WHITE) .. " thousandths white "
       .. "before, " .. white_talking .. " talking")
-- The hearts: their pink (red high, green low, some blue) in the water, by fifty pixels or more than
-- in the less pink of the shots before the click and while the fish talks (hearts a pixel wide, as
-- they once were, add none), in one of the shots while they rise.
local pink_before = math.min(water("before", PINK), water("talk", PINK))
local pinks = {water("hearts-1", PINK), water("hearts-2", PINK)}
expect(math.max(pinks[1], pinks[2]) > pink_before + 0.1, "the screenshots show no hearts: " .. pink_before
       .. " thousandths pink before, " .. pinks[1] .. " and " .. pinks[2] .. " after")

key_ends_game()
