-- frames: 8000
-- gallery: ^4[2-4]- 3
-- The fourth level of the round, the silhouettes on a scene the player has seen, for a player with
-- the harbour, the gold rush and the garden behind (modes-silhouettes.setup.cmake): the steps of
-- ../scenario-steps/modes.lua for level 3, the gallery's pictures 42 to 44 among them.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(3, 1, 500, "modes")
