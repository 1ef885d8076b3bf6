-- frames: 600
-- A small data folder (live-text.data.cmake) whose start script shows a button captioned with the
-- player's money from the text table, then changes the money from a task 0.3 s on and stops the
-- game from another 0.8 s on. The caption ends in an unmatched brace, so each layout of it logs the
-- text as laid out (the text table's at load, the button's when it is drawn after the change): the
-- log shows the drawn caption follow the value.
wait_until(function() return on_screen("Purse"), table.concat(layers(), ", ") end, 60, "the purse's layer")
local shown = expect_logged_in_order({'Syntax error in "5 coins {"', "purse shown: true"})
expect(not logged('Syntax error in "120 coins {"'), "the caption laid out with 120 coins before the change")
-- The shop's task runs at 0.3 s (frame 18 of the fixed step), the stop at 0.8 s (frame 48): at
-- frame 30 the button has drawn the new value.
wait(30 - frame(), "the shop's payout at frame 18 and the button drawn with the new money by frame 30")
expect_logged_in_order({"the shop pays out", 'Syntax error in "120 coins {"'}, shown)
expect(not logged("money now"), "the game stopped before frame 30")
expect_game_end(60)
wait(60, "the start script's stop at 0.8 s")
