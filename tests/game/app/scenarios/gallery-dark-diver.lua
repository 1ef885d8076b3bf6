-- frames: 40000
-- The gallery's dark and diver levels, pictures 47 to 52: a new player with five levels behind
-- (gallery-dark-diver.data.cmake) plays the dark level and the diver from the tank, each with its
-- start popup closed by a click, every item clicked when the panel names it (the diver names three
-- a turn, a find ends the turn), the statistics counted up and closed, and the reward booked in the
-- tank. Each picture is compared with its picture in docs/gallery/;
-- gallery-dark-diver.check.cmake reads the log and gathers the pictures.
local gallery = assert(loadfile(scenario_file("../scenario-steps/gallery.lua")))()
start_new_player()
expect_eq(player_int("AbsoluteLevelNumber"), 5, "the levels behind the player")
wait(60)

-- The dark (mode 5), then the diver (mode 3).
local round = {
    { mode = 5, popup = "47-dark-popup", playing = "48-dark", results = "49-dark-results" },
    { mode = 3, popup = "50-diver-popup", playing = "51-diver", results = "52-diver-results" },
}
for n, expected in ipairs(round) do
    local level = gallery.enter_level("level " .. (n + 4))
    log("level " .. (n + 4) .. " is " .. level.level .. " in mode " .. level.mode)
    expect_eq(level.mode, expected.mode, level.level .. "'s mode")
    wait(180)
    -- The start popup of a special mode: a click closes it and the timer starts.
    gallery.picture(expected.popup)
    click(512, 384)
    wait(120)
    hide_tutorial_step()
    gallery.picture(expected.playing)
    gallery.find_all(level)
    gallery.finish_level(level, expected.results)
    wait(30)
end
pass()
