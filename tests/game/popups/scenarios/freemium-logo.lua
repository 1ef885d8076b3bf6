-- The distribution's logo on the tank screen (the freemium panel), on the demo data with the
-- settings that ask for it (freemium-logo.setup.cmake): the tank screen with the logo, the logo
-- hovered and pressed, Alt+F4 ends the game. The logo's plaque stands where the settings put it:
-- the middle of its left part is the plaque's purple, not the water's blue; its press opens nothing
-- and fails no script, and no message box comes. Points are the window's pixels, rows from the top.
-- The logo's lower left corner is the settings' (24, 420) in design points; it is 150 x 64.
start_new_player()
local logo_x, logo_y, logo_shown = widget("TankLayer", "FreemiumPanel")
expect(logo_shown, "no logo on the tank screen")
wait(60, "a second of the tank before its picture")
local tank = screenshot("shots/tank.png")
local red, green, blue = mean_colour(tank, 40, 318, 20, 10)
expect(red >= 70 and blue >= 110, string.format("no logo at (24, 420): the plaque's middle is (%.0f, %.0f, %.0f)",
                                                red, green, blue))
move(logo_x, logo_y)
wait(30, "half a second of the pointer on the logo before its picture")
screenshot("shots/hovered.png")
press("TankLayer", "FreemiumPanel")
wait(30, "half a second after the logo's press, in which nothing opens")
expect_eq(regime(), "Tank", "the tank screen after the logo's press")
expect(not popup(), "a popup after the logo's press: " .. tostring((popup())))
for _, bad in ipairs({ "LUA: Error in call", "Message box" }) do
    expect(not logged(bad), "the log has \"" .. bad .. "\" at line " .. tostring((logged(bad))))
end
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
