-- frames: 8000
-- gallery: ^3[7-9]- 3
-- The second level of the round, the gold rush in the treasure vault, for a player with the
-- harbour behind (modes-gold-rush.setup.cmake): the steps of ../scenario-steps/modes.lua for
-- level 1, the gallery's pictures 37 to 39 among them.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(1, 1, 500, "modes")
