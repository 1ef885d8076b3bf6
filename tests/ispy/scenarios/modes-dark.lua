-- frames: 8000
-- gallery: ^4[7-9]- 3
-- The sixth level of the round, the dark, for a player with five levels behind
-- (modes-dark.setup.cmake): the steps of ../scenario-steps/modes.lua for level 5, the gallery's
-- pictures 47 to 49 among them.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(5, 1, 500, "modes")
