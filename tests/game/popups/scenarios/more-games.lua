-- The more-games pages of the demo data, through the window's own input: from the tank screen to
-- the toolkit menu and the extras screen, whose small "More games" bubble opens them; the first
-- game hovered until its tooltip shows and clicked; the second page chosen by its dot and a game
-- clicked there; the first page again by the arrow; the site button; back to the extras screen
-- with the back button; Alt+F4 ends the game. The links go to a stand-in xdg-open
-- (more-games.setup.cmake), which notes the addresses it was given in the run's folder: exactly
-- the three, in order. No ERROR line of the more-games screen on the way. Points are the window's pixels, rows from the top.
local function page()
    return widget_state("MoreGamesLayer", "MoreGamesWidget", "Page")
end
start_new_player()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30, "half a second on the toolkit menu before its extras button")
open_extras_from_menu()
wait(60, "a second of the extras screen before its picture")
screenshot("shots/extras.png")
press("ExtrasLayer", "ExtrasMoreGames")
wait_until(function() return on_screen("MoreGamesLayer") end, 300, "the more games")
expect_eq(page(), "1 of 2", "the more games' pages")
wait_until(function() local _, _, shown = widget("MoreGamesLayer", "Brackenfin Bay") return shown end, 120,
           "the first game's bubble")
-- The first game's bubble is in the upper half: its tooltip hangs below it.
move(220, 258)
wait(72, "the pointer resting on the first game until its tooltip shows")
local tip, shown = tooltip()
expect(tip == "VORSK_GameTooltip0" and shown, "the first game's tooltip: " .. tostring(tip) .. ", " .. tostring(shown))
screenshot("shots/moregames-tooltip.png")
press("MoreGamesLayer", "Brackenfin Bay")
wait_output_file("opened.txt", "https://example.org/brinemoor/games/brackenfin\n", 300,
                 "the stand-in xdg-open asked for the first game's address")
-- The second page's dot.
press("MoreGamesLayer", "page2")
wait_until(function() return page() == "2 of 2", page() end, 90, "the second page by its dot")
wait(90, "a second and a half of the second page before its picture")
screenshot("shots/moregames-2.png")
-- Two games on the second page (the third has no link): the second one.
press("MoreGamesLayer", "Tidewick Tower")
wait_output_file("opened.txt", "https://example.org/brinemoor/games/brackenfin\nhttps://example.org/brinemoor/games/tidewick\n",
                 300, "the stand-in xdg-open asked for the second game's address after the first")
-- The arrow back to the first page.
press("MoreGamesLayer", "MoreGamesNext")
wait_until(function() return page() == "1 of 2", page() end, 90, "the first page by the arrow")
wait(90, "a second and a half of the first page before its picture")
screenshot("shots/moregames-1.png")
-- The site button.
press("MoreGamesLayer", "TryVorsk")
wait_output_file("opened.txt", "https://example.org/brinemoor/games/brackenfin\nhttps://example.org/brinemoor/games/tidewick\n"
                 .. "https://example.org/brinemoor/games\n", 300, "the stand-in xdg-open asked for the three addresses in order")
press("MoreGamesLayer", "MoreGamesBack")
wait_until(function() return not on_screen("MoreGamesLayer") and on_screen("ExtrasLayer"), top_layer() end, 300,
           "back to the extras screen")
wait(30, "half a second of the extras screen before its picture")
screenshot("shots/extras-again.png")
for _, subject in ipairs({ "More games", "Extras", "LUA", "Tooltip" }) do
    expect_no_errors(subject)
end
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
