-- The chooser's next start on the save it left: the players kept are the first one and Tomas, in
-- the chooser's order; the deleted Marina (first made as Maren) is gone.
wait_load_screen()
expect_eq(table.concat(players(), ","), "Player,Tomas", "the players the save kept")
pass()
