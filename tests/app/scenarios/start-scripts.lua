-- frames: 600
-- The start scripts of a small data folder (start-scripts.data.cmake): preload.lua, then start.lua
-- run to their ends before the main loop (start.lua's own wait included); the task start.lua
-- scheduled 0.2 s on stops the game from the main loop, and the program ends by itself.
expect_logged_in_order({"preload.lua ran", "start.lua ran: 2.5"})
expect(not logged("scheduled task asks to stop"), "the scheduled task ran before the main loop")
-- Nothing else ends this game: its end within the limit is the scheduled task's.
expect_game_end(120)
wait(120, "the scheduled task's stop from the main loop")
