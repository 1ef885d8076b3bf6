-- frames: 8000
-- gallery: ^4[01]- 2
-- The third level of the round, the bonus garden with the shell tutorial, for a player with the
-- harbour and the gold rush behind (modes-garden.setup.cmake): the steps of
-- ../scenario-steps/modes.lua for level 2, the gallery's pictures 40 and 41 among them.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(2, 1, 500, "modes")
