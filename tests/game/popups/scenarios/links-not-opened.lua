-- frames: 6000
-- Pages that cannot open, the desktop's opener ending without a browser to take them
-- (links-not-opened.setup.cmake), through the window's own input: the toolkit menu, the extras
-- screen and its more-games pages, whose first game is clicked: a band over the game tells the
-- player that the page could not be opened, and goes after its while; the site button then tells
-- it again. Points are the window's pixels, rows from the top.
local function told(what)
    -- The opener runs beside the game: the band comes once it has ended.
    wait_until(function() local shown = notice() return shown ~= nil, tostring(shown) end, 3000, what)
    local shown = notice()
    expect(shown:find("could not be opened", 1, true), "the notice's text: " .. shown)
end

start_new_player()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30, "half a second on the toolkit menu before its extras button")
open_extras_from_menu()
press("ExtrasLayer", "ExtrasMoreGames")
wait_until(function() return on_screen("MoreGamesLayer") end, 300, "the more games")
wait_until(function() local _, _, shown = widget("MoreGamesLayer", "Brackenfin Bay") return shown end, 120,
           "the first game's bubble")
local before = notice()
expect(before == nil, "a notice before any page was asked for: " .. tostring(before))
press("MoreGamesLayer", "Brackenfin Bay")
told("the notice of the game's page")
wait(30, "half a second of the band before its picture")
screenshot("shots/game-not-opened.png")
wait_until(function() local shown = notice() return shown == nil, tostring(shown) end, 900, "the notice gone")
press("MoreGamesLayer", "TryVorsk")
told("the notice of the site's page")
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
