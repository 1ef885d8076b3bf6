-- frames: 20000
-- The first hidden-object level with partial redraw checked (redraw-level.data.cmake): every frame
-- drawn only where it changed is also drawn whole from the same start, and the two pictures are
-- the same to the last pixel. From the tank through the showcase's menu into the level, its
-- tutorial's welcome closed, a minute of play: the items the panel names found by clicks at their
-- places, each find's effect running out, with the idle scene between the finds.
local steps = assert(loadfile(scenario_file("../scenario-steps/redraw.lua")))()

start_new_player()
enter_hidden_object_from_tank()
steps.play_until(function() return ispy() and ispy().items > 0 end, 1800, "the level")
steps.play_until(function() return tutorial_step() == 0 end, 1200, "the tutorial's welcome")
hide_tutorial_step()
local start = frame()
local finds = 0
while frame() - start < 3600 and not ispy().statistics do
    hide_tutorial_step()
    local item = next_asked_item()
    if item and finds < 6 then
        local found = ispy().found
        click(item.x, item.y)
        steps.play_until(function() return ispy().found > found end, 120, "the find of " .. item.id)
        finds = finds + 1
        steps.play(150, "the find's effect running out")
    else
        steps.play(120, "the level standing")
    end
end
expect(finds >= 3, "only " .. finds .. " things found")
local r = steps.report("the level's minute")
expect(r.checked >= 1000, "only " .. r.checked .. " frames drawn in parts and checked")
pass()
