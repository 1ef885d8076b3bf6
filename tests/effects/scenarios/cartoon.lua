-- frames: 4000
-- The reef cartoon (the layered animation of mults.xml, run by mult.lua): the toolkit menu's
-- cartoon button opens its screen; it loads, plays, and its script moves the fish, the bubbles and
-- the ray every frame; the back button stops it and returns to the toolkit menu, and a second
-- opening plays it again from its start. Points are the window's pixels, rows from the top.
local function place(name)
    local cartoon = layered_animation()
    for _, o in ipairs(cartoon and cartoon.objects or {}) do
        if o.name == name then
            return o
        end
    end
    return nil
end

start_new_player()
wait_popup_closed("NewPlayerNamePopup")
wait(60, "a second of the new player's tank before the toolkit menu")
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu"), top_layer() end, 300, "the toolkit menu")
wait(30, "the toolkit menu's half second before its cartoon button")
press("DemoMenu", "cartoon")
wait_until(function() return top_layer() == "MultLayer", top_layer() end, 60, "the cartoon's screen")
expect(not on_screen("DemoMenu"), "the toolkit menu gone under the cartoon")
local opened = frame()
wait_until(function()
    local shown = layered_animation()
    return shown and shown.loaded and shown.uploaded and shown.playing, shown and shown.widget
end, 2, "the cartoon loaded, uploaded and playing")
wait_since(opened, 2)
local cartoon = layered_animation()
expect(cartoon.loaded and cartoon.uploaded and cartoon.playing, "the cartoon loaded, uploaded and playing")
local names = {}
for _, o in ipairs(cartoon.objects) do
    names[#names + 1] = o.layer .. "." .. o.name
end
expect_eq(table.concat(names, " "),
          "Sea.Water Light.Ray Fish.Swimmer Symbols.Starfish Symbols.Bubble1 Symbols.Bubble2 Symbols.Bubble3 " ..
              "Symbols.Twinkle Symbols.Coin", "the cartoon's objects")
local fish, bubble = place("Swimmer"), place("Bubble1")
wait(60, "a second of the cartoon's script moving the fish and the bubble")
expect(place("Swimmer").x ~= fish.x, "the fish swims: " .. fish.x .. " then " .. place("Swimmer").x)
expect(place("Bubble1").y > bubble.y, "the bubble rises: " .. bubble.y .. " then " .. place("Bubble1").y)
wait(60, "another second of the cartoon before its picture")
expect_shot("cartoon", "cartoon.png")

press("MultLayer", "MultBack")
wait_until(function() return top_layer() == "DemoMenu", top_layer() end, 60, "the toolkit menu again")
expect(layered_animation() == nil, "no cartoon on the screen")
wait(30, "half a second on the toolkit menu before the cartoon again")
press("DemoMenu", "cartoon")
wait_until(function() return top_layer() == "MultLayer", top_layer() end, 60, "the cartoon's screen again")
wait_until(function() local shown = layered_animation() return shown and shown.playing, shown and shown.widget end, 2,
           "the cartoon playing again")
expect(math.abs(place("Swimmer").x - fish.x) < 5, "the fish back at its start: " .. place("Swimmer").x)
pass()
