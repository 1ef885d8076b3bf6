-- frames: 3000
-- The start after the store's tabs: the save written at the first start's shutdown holds the coins
-- it had at its exit (the 5000 less what was charged) and every purchase: the first tank with one
-- rock and one weed bought beside the demo's own (two of each) and three fish, the bought DeepReef
-- background in it and kept as bought, the second aquarium bought with the owned background the
-- first start put in, and the purchase log in its order. Read as the game starts, before its own
-- shutdown could write the save again.
wait_user_folder()
local saved = user_file("GameInfo.xml")
local _, coins = saved_value("Money")
expect_eq(coins, told_by_first_start("money"), "the coins of the save (the first start's at its exit)")

local first = saved:match("<TankInfo id=\"1\"[^>]*>.-</TankInfo>")
expect(first, "the save holds no first tank:\n" .. saved)
local function count(pattern)
    local n = 0
    for _ in first:gmatch(pattern) do n = n + 1 end
    return n
end
expect_eq(count("<itemInfo name=\"Decor_Rock\""), 2, "the rocks of the first tank")
expect_eq(count("<itemInfo name=\"Decor_Weed\""), 2, "the weeds of the first tank")
expect_eq(count("type=\"fish\""), 3, "the fish of the first tank")
expect(first:match("^<TankInfo id=\"1\"[^>]*background=\"DeepReef\""),
       "the first tank's background is not the bought DeepReef: " .. first:match("^<TankInfo[^>]*>"))

local deep_reef = saved:match("<DeepReef>(.-)</DeepReef>")
expect(deep_reef and deep_reef:find("<Default bought=\"true\"", 1, true),
       "the save does not hold the DeepReef background as bought: " .. tostring(deep_reef))
local owned = told_by_first_start("owned-background")
expect(saved:match("<TankInfo id=\"2\" background=\"" .. owned .. "\"[^>]*bought=\"true\""),
       "the save does not hold the second aquarium as bought, with the owned background " .. owned .. " put in:\n"
       .. saved)

local _, purchases = saved_value("BetalogPurchased")
expect(purchases and purchases:match("^Fish%[[%a_]+%], Beauty%[Decor_Rock%], Beauty%[Decor_Weed%], Back%[DeepReef%], Aquarium1$"),
       "the purchase log is \"" .. tostring(purchases) .. "\"")
pass()
