-- frames: 12000
-- The demo data as a player cleans a dirty tank: the save in sponge.user was left eight hours
-- before the game's clock, so the tank got dirty while the player was away. The blots show, the
-- sponge button makes the mouse the sponge, strokes over the water wipe them, and the tank becomes
-- clean once, the blots gone from the pictures (the next start, sponge.then, finds the clean tank saved
-- at the shutdown). Points are the window's pixels, rows from the top.
enter_from_load_screen()
wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 900, "the tank settled")
expect(pollution() > 0, "the tank left for eight hours is not dirty: pollution " .. tostring(pollution()))
wait(90, "the blots shown a while before the dirty tank's picture")
screenshot("shots/dirty.png")
-- The water above the floor and the panels, every fourth pixel.
expect_picture(crop_picture("shots/dirty.png", "shots/dirty-water.png", 0, 118, 1024, 450, 4), "sponge-dirty.png")

-- The sponge, then the glass wiped back and forth until the tank is clean; the film fades out and
-- the plain cursor comes back.
assert(loadfile(scenario_file("../scenario-steps/sponge.lua")))()
screenshot("shots/clean.png")
expect_picture(crop_picture("shots/clean.png", "shots/clean-water.png", 0, 118, 1024, 450, 4), "sponge-clean.png")
expect(logged("SpongePanel: the sponge is taken"), "the sponge was not taken")
local _, cleans = logged("SpongePanel: the tank is clean")
expect_eq(cleans, 1, "the times the tank became clean")
expect_eq(pollution(), 0, "the pollution at the exit")
-- The blots are brown and olive: red above blue, where the water is blue above red. Their share of
-- the water (design rows 200 to 650, above the floor and the panels) falls to the plants' once the
-- glass is clean.
local before = redder_share("shots/dirty.png", 0, 118, 1024, 450, 0.08)
local after = redder_share("shots/clean.png", 0, 118, 1024, 450, 0.08)
log("the blots' thousandths of the water: before " .. before .. ", after " .. after)
expect(before >= 20 and after < 0.5 * before, "the screenshots show no blots gone: before " .. before .. ", after " .. after)
expect_no_error_of({"SpongePanel", "Tank tutorial", "TankWidget", "Panels file", "GetPollutionPos", "FishAllCleanedUp"})
key_ends_game()
