-- frames: 600
-- The frame's own small data folder (click.data.cmake): its start script pushes a layer from a
-- layer file; a click on the layer's button reaches the layer's Lua handler, which tells its press
-- in the log (the fixture's own line) and stops the program, and the program ends by itself. Points
-- are the window's pixels, rows from the top.
wait_until(function() return on_screen("Menu"), table.concat(layers(), ", ") end, 300, "the menu layer")
local x, y, shown = widget("Menu", "quit")
expect(shown, "the menu's button is hidden")
-- The button, 200 by 100 pixels, covers the middle of the window.
expect(math.abs(x - 512) < 100 and math.abs(y - 384) < 50, "the button's centre lies at " .. x .. ", " .. y)
local pushed = logged("menu layer pushed: true")
expect(pushed, "the start script did not tell the menu layer pushed")
expect(not logged("quit button pressed"), "the button's press told before the click")
expect_game_end(120)
press("Menu", "quit")
expect(logged("quit button pressed", pushed), "the click did not reach the button's handler")
wait(120, "the program ending by itself after the button's handler stopped it")
