-- The fish encyclopedia on the demo data, through the window's own input: a player of rank 2 (the
-- first three fish unlocked, the others locked) opens it with the tank screen's book button, opens
-- the first fish's page from the grid, pages to the second fish, turns its model by dragging, goes
-- back to the grid and closes it with Escape; Alt+F4 ends the game. fishipedia.check.cmake reads
-- the log and the screenshots: the grid's fish and padlock, the second fish's photo, its model
-- turned between two shots. Points are the window's pixels, rows from the top.
start_new_player()
-- The new player stands at rank 2, with the experience of that rank (a rank above its experience
-- goes down again), as a profile of that rank would.
set_player_int("Experience", 200)
set_player_int("Rank", 2)

click(976, 118)
wait_until(function() local name, placed = popup() return name == "FishipediaPopup" and placed, name end, 600,
           "the encyclopedia")
wait(60)
expect_eq(player_int("Rank"), 2, "the player's rank in the encyclopedia")
screenshot("shots/grid.png")
-- The first grid button (board origin 32, 704; row at 76, 468; 128 x 128).
move(172, 340)
wait(18)
click(172, 340)
wait(72)
screenshot("shots/page0.png")
-- The right button of the page.
click(928, 444)
wait(90)
screenshot("shots/page1-a.png")
-- The model dragged round by its fish area.
drag(560, 438, 760, 418, 12)
wait(24)
screenshot("shots/page1-b.png")
click(862, 194)
wait(60)
key("Escape")
wait_until(function() return not on_screen("FishipediaPopupLayer") end, 600, "the encyclopedia closed")
wait(30)
screenshot("shots/closed.png")
expect_game_end(600)
key("alt+F4")
wait(600)
