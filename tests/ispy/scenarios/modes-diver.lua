-- frames: 8000
-- gallery: ^5[0-2]- 3
-- The last level of the round, the diver (three things named a turn, a find ends the turn), for a
-- player with six levels behind (modes-diver.setup.cmake): the steps of
-- ../scenario-steps/modes.lua for level 6, the gallery's pictures 50 to 52 among them.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(6, 1, 500, "modes")
