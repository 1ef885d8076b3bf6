-- frames: 9000
-- Time away, the next start: the clock 8 hours and 17 seconds after the first start's exit time.
-- The saved player goes straight to the tank, which has aged by the time away: the water is
-- dirty. Alt+F4 saves again, at this clock (the start after it, then.then/then.lua, reads that save).
set_clock(1767258000 + 8 * 3600 + 17)
enter_from_load_screen()
wait_tank_settled(900)
expect(logged("Time away: 28817 s (now 1767286817, saved at 1767258000)"),
       "the next start does not age the tank by 28817 s since 1767258000")
expect(not logged("The clock is"), "the next start read a forward time away as a clock set back")
expect(pollution() > 50, "the tank is not dirty after 8 hours away: pollution " .. tostring(pollution()))
key_ends_game()
