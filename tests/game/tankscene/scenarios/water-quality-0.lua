-- frames: 12000
-- The tank at graphics quality 0 (water-quality-0.data.cmake sets it): the water's steps of
-- ../scenario-steps/water.lua, which judge the shots and the log as they come.
assert(loadfile(scenario_file("../scenario-steps/water.lua")))(0)
