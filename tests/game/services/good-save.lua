-- The save-trouble driver's first run: a new player named "Player" goes on to the tank, and the
-- game, closed with Alt+F4, saves at exit: the good save that the troubled runs start from.
start_new_player()
expect_game_end(600)
key("alt+F4")
