-- frames: 15000
-- The first start's next start: the saved player goes straight to the tank (no name question);
-- the logo starts. Points are the window's pixels, rows from the top.
enter_from_load_screen()
wait_until(function() local r, done = regime() return r == "Tank" and done, popup() or r end, 900, "the tank settled")
local over = popup()
expect(over == nil, "a popup over the tank of the next start: " .. tostring(over))
expect_eq(player(), "Marina", "the player of the next start")
local saved = saved_game()
expect(saved and saved.player == "Marina", "the save on disk does not hold Marina")
expect_eq(tank_info().name, "Lagoon", "the tank's name read back")
expect(not global_bool("DefaultPlayer"), "the save still holds the default player")
expect_eq(player_int("DefaultPlayer"), 0, "the player still marked the default one")
expect(logged("Pelagor3DPanel: the logo starts"), "the next start's logo did not start")
wait(90, "the tools sliding in before the picture")
local shot = screenshot("shots/09-second-start.png")
expect_picture(crop_picture(shot, "shots/09-second-start-small.png", 0, 0, 1024, 768, 4),
               "../first-start-09-second-start.png")
expect_no_error_of({"Pelagor3D", "PrequelPanel", "Bubble", "NewPlayerNamePopup", "Panels file", "Resource not found"})
key_ends_game()
