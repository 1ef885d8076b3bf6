-- frames: 60000
-- The demo's hidden-object levels in a row as a new player meets them, each in its mode, won by
-- clicks and paid: the steps of ../scenario-steps/modes.lua for the first five levels of the
-- round (the normal first level, the gold rush, the garden with the shell tutorial, the
-- silhouettes, the wreck with its hint). modes.check.cmake judges the log, the data and the shots.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(0, 5, 500, "modes")
