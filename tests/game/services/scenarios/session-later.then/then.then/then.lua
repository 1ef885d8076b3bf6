-- The start after the session's next start: the save that start wrote at its shutdown, after its
-- last frame, holds Coralie, her 765 coins and three fish (the bought one beside the two of the
-- demo tank). Read as the game starts, before its own shutdown could write the save again.
wait_user_folder()
local saved = user_file("GameInfo.xml")
expect(saved:find("name=\"Coralie\"", 1, true), "the next start's save does not hold the player Coralie:\n" .. saved)
local _, coins = saved_value("Money")
expect_eq(coins, "765", "the money of the next start's save")
local fish = 0
for _ in saved:gmatch("<itemInfo [^>]*type=\"fish\"") do
    fish = fish + 1
end
expect_eq(fish, 3, "the fish of the next start's save")
pass()
