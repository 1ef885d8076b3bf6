-- frames: 3000
-- The start after the wreck's helpers: the per-level statistics file the first start wrote as it
-- ended, under the player's unique name (told by the first start), holds the wreck's record and its
-- achievement lines. Read as the game starts, before it could write the file again.
wait_user_folder()
local name = "Stat/" .. told_by_first_start("unique-name") .. "_stat.xml"
local statistics = user_file(name)
expect(statistics, "no statistics file " .. name .. " with the statistics on")
for _, expected in ipairs({ "LevelName=\"Level_Wreck\"", "LevelType=\"", "Items=\"", "found hidden objects_1 | ",
                            " fast found X objects_1 | " }) do
    expect(statistics:find(expected, 1, true), "the statistics file lacks " .. expected .. ":\n" .. statistics)
end
pass()
