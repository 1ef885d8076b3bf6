-- frames: 3000
-- The start after editor.lua's Alt+F4 with the level editor on.
assert(loadfile(scenario_file("../../../scenario-steps/dev-mode-not-saved.lua")))()
