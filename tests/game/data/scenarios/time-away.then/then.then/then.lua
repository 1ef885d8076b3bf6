-- frames: 3000
-- Time away, the start after the next one: the save the next start wrote at its shutdown holds its
-- exit time as the game writes it, a double in whole seconds of the next start's clock. Read as
-- the game starts, before its own shutdown could write the save again.
wait_user_folder()
local kind, value = saved_value("ExitTimeInSeconds")
expect(kind, "the save has no exit time:\n" .. tostring(user_file("GameInfo.xml")))
expect_eq(kind, "double", "the type of the save's exit time")
expect_eq(value, "1767286817", "the save's exit time (the next start's clock in whole seconds)")
pass()
