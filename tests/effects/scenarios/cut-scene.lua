-- frames: 7000
-- The reef cut scene on the way from the toolkit menu to the extras screen, as its movie widget
-- plays it: the dive's script sways the fish and its weed waves forth and back (frames cut from one
-- picture), the fish's breath (a particle effect) starts and stops on its triggers, the music starts
-- a second in; in the treasure scene a coin (numbered pictures) shows, spins and stops. Then, on
-- the second way into the extras screen, the skip button ends the clip at once. Points are the
-- window's pixels, rows from the top.
local function object(id)
    local scene = cut_scene()
    for _, o in ipairs(scene and scene.objects or {}) do
        if o.id == id then
            return o
        end
    end
    return nil
end
local function playing(index)
    return function()
        local scene = cut_scene()
        return scene ~= nil and scene.state == "playing" and scene.scene == index,
               scene and (scene.state .. " scene " .. scene.scene) or "no cut scene"
    end
end
local function into_menu()
    press("TankLayer", "toMenu")
    wait_until(function() return on_screen("DemoMenu"), top_layer() end, 300, "the toolkit menu")
    wait(30, "the toolkit menu's half second before its extras button")
end

start_new_player()
wait_popup_closed("NewPlayerNamePopup")
wait(60, "a second of the new player's tank before the toolkit menu")
into_menu()
press("DemoMenu", "extras")
wait_until(playing(0), 60, "the dive playing")
-- Its first update fires the triggers at frame 0.
local started = frame()
wait_until(function() return cut_scene().script end, 2, "the dive's script running its Init")
wait_since(started, 2)
local scene = cut_scene()
expect(scene.script, "the dive's script ran its Init")
expect_eq(scene.music, 0, "music tracks started before the first second")
local kinds = {}
for _, o in ipairs(scene.objects) do
    kinds[o.kind] = (kinds[o.kind] or 0) + 1
end
expect_eq(kinds.picture, 5, "pictures in the dive")
expect_eq(kinds.animation, 2, "animations in the dive")
expect_eq(kinds.effect, 1, "effects in the dive")
expect(not object("breath").visible, "the fish's breath hidden before its start")

-- The weed's frames go forth and back: 0 1 2 3 2 1 0 ...
local frames = {}
local sway = 0
wait_until(function()
    local weed = object("weed0")
    if weed and frames[#frames] ~= weed.frame then
        frames[#frames + 1] = weed.frame
    end
    local fish = object("fish")
    if fish then
        sway = math.max(sway, math.abs(fish.script_y))
    end
    return cut_scene().clip_time > 1.5, table.concat(frames, " ")
end, 200, "a second and a half of the dive")
expect_eq(table.concat(frames, " "), "0 1 2 3 2 1 0", "the weed's frames (4 a second)")
expect(sway > 5, "the script swayed the fish: " .. sway)
expect_eq(cut_scene().music, 1, "the music started a second in")
local breath = object("breath")
expect(breath.visible, "the fish's breath shown")
expect(breath.particles > 3, "the fish's breath in the water: " .. breath.particles)
expect_shot("dive", "cut-scene-dive.png")
-- Stopped at frame 30 of 35: the bubbles die out before the scene ends.
wait_until(function() return object("breath") == nil or object("breath").particles == 0,
                             object("breath") and object("breath").particles end, 200, "the breath died out")

-- The treasure: the coin shows at frame 10 of 30 (1 s), spins, and stops at frame 27.
wait_until(playing(1), 200, "the treasure playing")
wait(2, "the treasure's first update")
expect(not object("coin").visible, "the coin hidden at the scene's start")
local turns = 0
local last = object("coin").frame
wait_until(function()
    local coin = object("coin")
    if coin.frame ~= last then
        turns = turns + 1
        last = coin.frame
    end
    return coin.visible and cut_scene().clip_time > 3.5 + 1.8, coin.visible and "shown" or "hidden"
end, 200, "the coin shown and spinning")
expect(turns >= 6, "the coin turned: " .. turns)
expect_shot("treasure", "cut-scene-treasure.png")
wait_until(function() return not object("coin").playing, last end, 100, "the coin stopped")
local stopped = object("coin").frame
wait(6, "six frames of the stopped coin keeping its frame")
expect_eq(object("coin").frame, stopped, "the stopped coin's frame")
open_extras_from_menu()

-- Back to the tank, then once more into the extras: the skip button ends the clip at once and
-- the extras screen comes in under it.
press("ExtrasLayer", "ExtrasBack")
wait_until(function() return on_screen("TankLayer") and not on_screen("Cross"), top_layer() end, 200,
           "the tank back from black")
wait_tank_settled(600)
wait(60, "a second of the settled tank before the toolkit menu again")
into_menu()
press("DemoMenu", "extras")
wait_until(playing(0), 60, "the dive playing again")
wait(30, "half a second of the dive before its skip")
local skipped = frame()
press("MoviePlayer", "SkipCutScene")
wait_until(function() return cut_scene() == nil or cut_scene().state == "stopped", cut_scene().state end, 30,
           "the clip stopped by the skip")
expect(cut_scene() == nil or cut_scene().photo, "the closing photo's time runs after a skip")
wait_until(function() return on_screen("ExtrasLayer") end, 30, "the extras screen after the skip")
expect(frame() - skipped < 40, "the extras screen came at once: " .. (frame() - skipped) .. " frames")
local _, _, skip_shows = widget("MoviePlayer", "SkipCutScene")
expect(cut_scene() == nil or not skip_shows, "no skip button over the fading picture")
wait_until(function() return top_layer() == "ExtrasLayer" and not on_screen("MoviePlayer"), top_layer() end, 120,
           "the extras screen taking input")
pass()
