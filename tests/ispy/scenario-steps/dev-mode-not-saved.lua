-- A next start after a first one's Alt+F4 with the level editor on: the save written at that exit
-- (after its last frame) does not keep "DevMode" on. The start then quits once it has loaded (a
-- quit while it loads would end the process before its verdict).
wait_until(function() return user_file("GameInfo.xml") ~= nil end, 2400, "the save of the first start")
local save = user_file("GameInfo.xml")
expect(not save:find('name="DevMode" type="bool" value="1"', 1, true) and
       not save:find('name="DevMode" type="bool" value="true"', 1, true),
       "the saved game keeps DevMode on")
wait_until(function() return not loading() end, 2400, "the start loaded")
key_ends_game()
