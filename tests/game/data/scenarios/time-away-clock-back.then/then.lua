-- frames: 3000
-- Time away with the clock set back, the next start: the save written at the first start's
-- shutdown holds that start's clock as its exit time, a double in whole seconds. Read as the game
-- starts, before its own shutdown could write the save again.
wait_user_folder()
local kind, value = saved_value("ExitTimeInSeconds")
expect(kind, "the save has no exit time:\n" .. tostring(user_file("GameInfo.xml")))
expect_eq(kind, "double", "the type of the save's exit time")
expect_eq(value, "1767225600", "the save's exit time (the clock in whole seconds)")
pass()
