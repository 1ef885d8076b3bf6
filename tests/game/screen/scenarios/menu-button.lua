-- frames: 3000
-- The tank screen's round menu button on the game's own data: it leads to the main menu (the
-- regime "MainMenu", the tank still under it) as the panels' menu button does, and the data holds
-- no other menu: no layer named DemoMenu is read at the start, none is in the layer files. The
-- main menu's start button leads back to the tank.
start_new_player()
for _, file in ipairs({ "layers.xml", "TankLayers.xml" }) do
    local text = data_file(file)
    expect(text, "no " .. file .. " in the data")
    expect(not text:find("DemoMenu", 1, true), file .. " names a layer DemoMenu")
end
expect_eq(layer_loaded("DemoMenu"), false, "a layer DemoMenu read from the data")
wait(90, "the tools sliding in before the menu button")

press("TankLayer", "toMenu")
wait_regime("MainMenu")
expect_eq(top_layer(), "TankLayer", "the screen of the main menu")
expect_eq(layer_loaded("DemoMenu"), false, "a layer DemoMenu read after the menu button")
local x, y, shown = widget("TankLayer", "startTank")
expect(x and shown, "the main menu's start button not shown")

press("TankLayer", "startTank")
wait_regime("Tank")
press("TankLayer", "toMenu")
wait_regime("MainMenu")
expect_no_errors()
pass()
