-- frames: 9000
-- The start after play-faults-menu.lua's Alt+F4 on the statistics screen: the save kept the level's
-- reward (a new player's 500 coins and the level's total, left by the first start in the run's
-- folder), counts one level and owes nothing any more.
local folder = screenshot("shots/start.png"):gsub("/then/shots/start%.png$", "")
local due = assert(io.open(folder .. "/reward-due.txt"), "no reward-due.txt from the first start")
local total = tonumber(due:read("*a"))
due:close()
enter_from_load_screen()
wait_tank_settled(900)
expect_eq(money(), 500 + total, "the money after a quit on the statistics of a level of " .. total)
expect_eq(player_int("AbsoluteLevelNumber"), 1, "the levels behind")
expect_eq(player_int("ISpyRewardDue"), 0, "the coins still due")
key_ends_game()
