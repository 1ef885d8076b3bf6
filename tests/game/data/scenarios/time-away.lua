-- frames: 9000
-- Time away, first start (a next start in time-away.then/then.lua): a new player on the demo data,
-- its tank, and Alt+F4, which saves the game with the clock's time as its exit time. The clock
-- stands at 2026-01-01 09:00 UTC for the whole run. Points are the window's pixels, rows from the
-- top.
set_clock(1767258000)
start_new_player()
expect(not logged("Time away:"), "the first start, without a save, counted a time away")
expect_eq(clock(), 1767258000, "the clock at the exit")
key_ends_game()
