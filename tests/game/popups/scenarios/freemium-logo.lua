-- The distribution's logo on the tank screen (the freemium panel), on the demo data with the
-- settings that ask for it (freemium-logo.setup.cmake): the tank screen with the logo, the logo
-- hovered and pressed, Alt+F4 ends the game. freemium-logo.check.cmake reads the log and the
-- screenshot: the logo's plaque where the settings put it. Points are the window's pixels, rows
-- from the top.
-- The logo's lower left corner is the settings' (24, 420) in design points; it is 150 x 64.
local logo_x, logo_y = 99, 316
start_new_player()
wait(60)
screenshot("shots/tank.png")
move(logo_x, logo_y)
wait(30)
screenshot("shots/hovered.png")
click(logo_x, logo_y)
wait(30)
expect_game_end(600)
key("alt+F4")
wait(600)
