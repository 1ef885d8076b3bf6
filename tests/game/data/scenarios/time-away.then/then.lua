-- frames: 9000
-- Time away, the next start: the clock 8 hours and 17 seconds after the first start's exit time.
-- The saved player goes straight to the tank, which has aged by the time away: the water is
-- dirty. Alt+F4 saves again, at this clock.
set_clock(1767258000 + 8 * 3600 + 17)
enter_from_load_screen()
wait_tank_settled(900)
expect(pollution() > 50, "the tank is not dirty after 8 hours away: pollution " .. tostring(pollution()))
expect_game_end(600)
key("alt+F4")
wait(600)
