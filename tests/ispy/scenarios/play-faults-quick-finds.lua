-- frames: 6000
-- Quick finds: a player with four levels behind (play-faults-quick-finds.setup.cmake) plays the
-- wreck and presses the things the panel names one after another, a press every 0.4 seconds
-- (24 frames) as long as a thing is named: ten presses find the level's ten things, with no miss.
local steps = assert(loadfile(scenario_file("../scenario-steps/play-faults.lua")))()

start_new_player()
local level = steps.enter_level()
expect_eq(level.mode, 0, "the fifth level's mode (a normal level)")
expect_eq(level.items, 10, "the things the level asks for")
local presses, last = 0, nil
while presses < 10 and not ispy().statistics do
    steps.hide_open_step()
    local item
    wait_until(function()
        item = next_asked_item()
        return item ~= nil or ispy().statistics, ispy().found .. " of " .. ispy().items .. " found"
    end, 300, "a thing named on the panel")
    if not item then break end
    if last and frame() - last < 24 then
        wait(24 - (frame() - last), "0.4 seconds from the press before")
    end
    last = frame()
    click(item.x, item.y)
    presses = presses + 1
    expect(item_found(item.id) or ispy().statistics, item.id .. " not found by the press at " .. item.x .. ", " .. item.y
           .. " (" .. presses .. " presses, " .. ispy_play().misses .. " misses)")
end
expect_eq(presses, 10, "presses before the level's end")
wait_until(function() return ispy().statistics end, 600, "the statistics screen after ten finds")
expect_eq(ispy().found, 10, "the things found by ten quick presses")
key_ends_game()
