-- frames: 9000
-- A hang-up (SIGHUP: the terminal closed, the session ended) ends the game as SIGTERM does: it
-- saves before the end. A new player's session gains 15 experience (held in memory only: no save
-- comes between), then the game sends itself SIGHUP and ends; the next start
-- (hang-up.then/then.lua) finds the session kept.
start_new_player()
set_player_int("Experience", 15)
expect_game_end(600)
os.execute("kill -HUP $PPID")
wait(600, "the hang-up's save and end")
