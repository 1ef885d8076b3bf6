-- frames: 12000
-- The demo data as a player cleans a dirty tank: the save in sponge.user was left eight hours
-- before the game's clock, so the tank got dirty while the player was away. The blots show, the
-- sponge button makes the mouse the sponge, strokes over the water wipe them, and the tank becomes
-- clean (sponge.check.cmake: "TankClean" once, the clean tank saved, the blots gone from the
-- pictures). Points are the window's pixels, rows from the top.
enter_from_load_screen()
wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 900, "the tank settled")
expect(pollution() > 0, "the tank left for eight hours is not dirty: pollution " .. tostring(pollution()))
wait(90)
screenshot("shots/dirty.png")
-- The water above the floor and the panels, every fourth pixel.
expect_picture(crop_picture("shots/dirty.png", "shots/dirty-water.png", 0, 118, 1024, 450, 4), "sponge-dirty.png")

-- The sponge, then the glass wiped back and forth until the tank is clean; the film fades out and
-- the plain cursor comes back.
assert(loadfile(scenario_file("../scenario-steps/sponge.lua")))()
screenshot("shots/clean.png")
expect_picture(crop_picture("shots/clean.png", "shots/clean-water.png", 0, 118, 1024, 450, 4), "sponge-clean.png")
expect_game_end(600)
key("alt+F4")
wait(600)
