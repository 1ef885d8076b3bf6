-- A scenario that must fail (GameScenarioFailureEndToEnd): the game is past its load screen with
-- the new player's 500 coins, and the scenario expects 499 on line 7.
wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
click(512, 384) -- the load screen: a click anywhere leads on
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
expect_eq(money(), 499, "the money")
pass()
