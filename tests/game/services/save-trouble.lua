-- The save-trouble driver's troubled runs, on the named player of the good save, the developer
-- keys on: the load screen's picture (game.png), the click on to the tank, the developer's "+"
-- that raises the rank, whose save fails at once; the notice over the game (notice.png, which
-- tells the driver that the save in play is over and opened no window), then Alt+F4, whose save
-- fails too: the driver closes the window that tells so.
wait_load_screen()
screenshot("game.png")
click(512, 384) -- the load screen: a click anywhere leads on
wait_tank_settled(900)
expect_eq(player(), "Player", "the player of the good save")
type("+")
wait_until(function() return notice() ~= nil, notice() end, 600, "the notice of the failed save")
expect(notice():find("Your progress could not be saved", 1, true), "the notice: " .. tostring(notice()))
screenshot("notice.png")
expect_game_end(600)
key("alt+F4")
