-- frames: 9000
-- Time away with the clock set back: the save in time-away-clock-back.user holds a clean tank and
-- an exit time of 2026-01-01 01:00 UTC, an hour after the clock of this start. The tank ages by
-- nothing (its water stays clean) and the game says why (time-away-clock-back.check.cmake).
-- Points are the window's pixels, rows from the top.
set_clock(1767225600)
enter_from_load_screen()
wait_tank_settled(900)
expect(pollution() < 1, "the tank aged with the clock set back: pollution " .. tostring(pollution()))
expect_game_end(600)
key("alt+F4")
wait(600)
