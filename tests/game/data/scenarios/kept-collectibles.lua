-- frames: 9000
-- What lies in the tank when the game saves during play is kept as what it is: a new player on the
-- demo data in developer mode (kept-collectibles.data.cmake) drops coins ("8": 1000 coins) and
-- experience stars ("9": 100 experience) and, while they lie, renames the tank, which saves the
-- game. The game then ends at once, killed as a power cut would end it (the run's wrapper,
-- ../scenario-steps/killed-on-request.sh, takes the kill asked for as the end of this start), so
-- the next start (kept-collectibles.then/then.lua) reads that save: 1000 more coins and 100 more
-- experience than the counters showed. Points are the window's pixels, rows from the top.
start_new_player()
wait(60, "a second of the new tank")
expect_eq(money(), 500, "a new player's coins")
expect_eq(player_int("Experience"), 0, "a new player's experience")
type("8")
type("9")
wait_until(function() return #coins() > 0 and #stars() > 0, #coins() .. " coins, " .. #stars() .. " stars" end, 120,
           "the coins and stars dropped")
wait(60, "the coins and stars falling")

-- The tank's name: its popup, then Return, which saves.
press("TankLayer", "tankName")
wait_popup("RenameTankPopup")
for _ = 1, 12 do key("BackSpace") end
type("Reef")
key("Return")
wait_popup_closed("RenameTankPopup")
-- Still lying: the save counted them, the counters did not.
expect(#coins() > 0 and #stars() > 0, "the coins and stars are still lying")
expect_eq(money(), 500, "the coins shown")
expect_eq(player_int("Experience"), 0, "the experience shown")
log("killed with " .. #coins() .. " coins and " .. #stars() .. " stars lying")
os.execute('touch "$XDG_DATA_HOME/kill-asked" && kill -KILL $PPID')
wait(600, "the kill asked for ending the game")
fail("the game was not killed")
