-- The kill chain's played profile (kill-chain.sh runs it on a user folder of its own): the new
-- player Marina, the store's first fish bought with her coins; the game quits and saves. (The
-- first level's tutorial waits for its hints: played here it would double the chain's time.)
-- Points are the window's pixels, rows from the top.
start_new_player("Marina")
expect_eq(player(), "Marina", "the new player")
local start = money()

local fishes = #fish()
press("TankLayer", "tankStore")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90, "the store sliding in before its first fish is chosen")
press("TankLayer", "0")
wait(50, "the chosen fish shown before its buy button")
press("TankLayer", "StoreBuyFishPopupBuy")
wait_until(function() return money() == start - 100, money() end, 600, "the fish paid for")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait_until(function() return #fish() == fishes + 1, #fish() end, 1200, "the bought fish in the tank")
wait_tank_settled(600)
log("Marina keeps " .. money() .. " coins and " .. #fish() .. " fish")

key_ends_game()
