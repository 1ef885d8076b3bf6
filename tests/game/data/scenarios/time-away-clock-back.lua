-- frames: 9000
-- Time away with the clock set back: the save in time-away-clock-back.user holds a clean tank and
-- an exit time of 2026-01-01 01:00 UTC, an hour after the clock of this start. The tank ages by
-- nothing (its water stays clean) and the game says why; its save at the shutdown holds its own clock
-- (read by the next start, time-away-clock-back.then).
-- Points are the window's pixels, rows from the top.
set_clock(1767225600)
enter_from_load_screen()
wait_tank_settled(900)
expect(logged("Time away: -3600 s (now 1767225600, saved at 1767229200)"), "the time away not counted as -3600 s")
expect(logged("The clock is 3600 s behind the saved exit time: no time away for tank"),
       "the game did not say why the tank aged by nothing")
expect(pollution() < 1, "the tank aged with the clock set back: pollution " .. tostring(pollution()))
key_ends_game()
