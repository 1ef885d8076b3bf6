-- The kill chain's start after a kill of Marina's game: the load screen's click, her tank settled
-- with the fish she bought, a screenshot (after-kill.png, kept in the chain's work folder), then
-- the game quits.
wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
click(512, 384) -- the load screen: a click anywhere leads on
wait_tank_settled(900)
expect_eq(player(), "Marina", "the player after the kill")
expect_eq(#fish(), 3, "the fish after the kill")
wait(60, "a second of the tank before its screenshot")
screenshot("after-kill.png")
key_ends_game()
