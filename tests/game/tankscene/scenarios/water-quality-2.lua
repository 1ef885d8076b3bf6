-- frames: 12000
-- The tank at graphics quality 2 (water-quality-2.data.cmake sets it): the water's steps of
-- ../scenario-steps/water.lua, which judge the shots and the log as they come.
assert(loadfile(scenario_file("../scenario-steps/water.lua")))(2)
