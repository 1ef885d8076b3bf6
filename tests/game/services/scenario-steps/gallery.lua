-- The steps the gallery's scenarios share (gallery-*.lua beside, in scenarios/, and the
-- hidden-object levels' steps of tests/ispy/scenario-steps/modes.lua): the gallery's pictures and
-- the way into a hidden-object level. Loaded with
--   local gallery = assert(loadfile(scenario_file("../scenario-steps/gallery.lua")))()
-- from tests/game/services/scenarios/; from another folder, with the path of docs/gallery/ from the
-- scenario's folder:
--   assert(loadfile(scenario_file("../../game/services/scenario-steps/gallery.lua")))("../../../docs/gallery/")
-- Points are the window's pixels, rows from the top.
local docs = ... or "../../../../docs/gallery/"
local gallery = {}

-- A picture of the gallery, "NN-name": the frame as drawn, under the run's gallery/ folder
-- (the scenario driver gathers the parts' pictures under the build folder, app/GalleryGather.cmake), compared pixel for
-- pixel with its picture in docs/gallery/, which BRINEMOOR_REFRESH_REFERENCES=1 writes over.
function gallery.picture(name)
    screenshot("gallery/" .. name .. ".png")
    expect_picture("gallery/" .. name .. ".png", docs .. name .. ".png")
end

-- The next hidden-object level from the tank through the toolkit menu; returns ispy() once its
-- items are there.
function gallery.enter_level(what)
    enter_hidden_object_from_tank()
    wait_until(function() local s = ispy() return s and s.items > 0 and s.found == 0 and not s.statistics,
                   s and s.level end, 1800, what)
    return ispy()
end

return gallery
