-- frames: 3000
-- The start after play-faults-editor.lua's quit with the editor on.
assert(loadfile(scenario_file("../../scenario-steps/dev-mode-not-saved.lua")))()
