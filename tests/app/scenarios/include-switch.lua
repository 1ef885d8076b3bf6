-- frames: 900
-- A small data folder (include-switch.data.cmake) whose start script catches a failing include and
-- a failing layer-file include, then switches layers on the uploader thread: a failed include that
-- kept the Lua lock would leave the switch, and the program's exit, waiting for ever. The switch's
-- end function stops the game; only when the switch never comes does a task 20 s on stop it.
expect_logged_in_order({"include failed and was caught: true, broken.lua:2: broken.lua fails on purpose",
    "layer file include failed and was caught: true", "asynchronous switch requested"})
-- The switch's end comes long before the 20 s task's: the game ends within 10 s.
expect_game_end(600)
wait(600, "the asynchronous switch's end stopping the game")
