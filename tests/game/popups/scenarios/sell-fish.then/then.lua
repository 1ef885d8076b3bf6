-- The sell-fish scenario's next start on the save its quit wrote: the money after the sale (the
-- demo's 500 and the fish's price, 550), the landing net's first sale counted once, and the tank
-- with the one fish kept (Dot), not the one sold (Sunny).
enter_from_load_screen()
wait_tank_settled(900)
expect_eq(money(), 550, "the money of the save")
expect_eq(player_int("LandingNetFirstCount"), 1, "the landing net's sales in the save")
expect_eq(#fish(), 1, "the fish of the save")
expect_eq(fish()[1].name, "Dot", "the fish kept")
pass()
