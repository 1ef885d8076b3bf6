-- frames: 20000
-- gallery: ^4[56]- 2
-- The wreck played on a data folder mounted read-only (read-only-data.setup.cmake), its
-- complexity file computed into the user folder; the player's profile still owes a level's
-- reward of 77 coins, kept when the game starts: the steps of ../scenario-steps/modes.lua for the
-- fifth level of the round, the gallery's pictures 45 and 46 among them.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(4, 1, 577, "read-only-data")
