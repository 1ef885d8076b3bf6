-- The end-to-end runs that judge what a start leaves behind (its exit code, the log, the save, the
-- files of the data folder): the game loads, runs frames in a window of the size it asked for, and
-- is closed as a player closes it, with Alt+F4.
wait_until(function() return not loading() end, 5000, "the end of the start's loading")
wait(30, "half a second of frames in the window")
local width, height = window()
expect_eq(tostring(width) .. " x " .. tostring(height), "1024 x 768", "the window's client area")
expect_game_end(600)
key("alt+F4")
