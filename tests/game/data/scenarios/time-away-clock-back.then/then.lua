-- frames: 3000
-- Time away with the clock set back, the next start: the save written at the first start's
-- shutdown holds that start's clock as its exit time, a double in whole seconds. Read as the game
-- starts, before its own shutdown could write the save again.
expect_saved_exit_time("1767225600")
pass()
