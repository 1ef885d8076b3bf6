-- frames: 8000
-- The first level of the demo's round of hidden-object levels as a new player meets it: the normal
-- level in the harbour with its tutorial's welcome and idle hint, the steps of
-- ../scenario-steps/modes.lua for level 0.
assert(loadfile(scenario_file("../scenario-steps/modes.lua")))(0, 1, 500, "modes")
