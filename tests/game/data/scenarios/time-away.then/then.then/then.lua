-- frames: 3000
-- Time away, the start after the next one: the save the next start wrote at its shutdown holds its
-- exit time as the game writes it, a double in whole seconds of the next start's clock. Read as
-- the game starts, before its own shutdown could write the save again.
expect_saved_exit_time("1767286817")
pass()
