-- frames: 15000
-- A new profile's first start on the demo data: the name question answered Marina, the tank
-- renamed Lagoon, the main menu with its logo, the options opened and closed, the play button
-- hovered, held and released back to the tank. The next start (first-start.then/then.lua) asks
-- no name and shows the logo with Marina, her tank Lagoon and no default player read back from the save. Each picture against
-- its reference, every fourth pixel. Points are the window's pixels, rows from the top.
local function shot_against(name)
    return expect_shot(name, "first-start-" .. name .. ".png")
end

enter_from_load_screen()
wait_popup("NewPlayerNamePopup")
expect(logged("Load screen: to the tank"), "the load screen did not lead on to the tank")
wait(60, "the question standing a second before its picture")
shot_against("01-question")
type("Marina")
wait(2, "the typed name shown before its picture")
shot_against("02-typed")
key("Return")
wait_until(function() return player() == "Marina", player() end, 300, "the new player Marina")
wait_regime("Tank")
wait(90, "the tools sliding in before the tank's picture")
shot_against("03-tank")

press("TankLayer", "tankName")
wait_popup("RenameTankPopup")
wait(60, "the rename box standing a second before the keys")
for _ = 1, 12 do key("BackSpace") end
type("Lagoon")
key("Return")
wait(120, "the rename box's closing before the picture")
shot_against("04-renamed")

press("TankLayer", "mainMenu")
wait_regime("MainMenu")
wait(180, "the logo's letters coming in before the menu's picture")
shot_against("05-mainmenu")
expect(logged("Pelagor3DPanel: the logo starts with 9 letters"), "the main menu's logo did not start with its 9 letters")
press("TankLayer", "menuOptions")
wait_popup("OptionsPopup")
wait(48, "the options opening before their picture")
shot_against("05b-options")
key("Return")
wait_until(function() return popup() ~= "OptionsPopup", popup() end, 600, "the options closed")
expect(logged("Options: closed with Ok"), "the options not closed with Ok")
wait(60, "the options' closing")

-- The play button in the middle: hovered, held, released.
move(500, 438)
move(512, 438)
wait(90, "the play button's hover look before its picture")
shot_against("06-hover")
mouse_down(512, 438)
wait(18, "the play button held before its picture")
shot_against("07-held")
mouse_up(512, 438)
wait_regime("Tank")
wait(90, "the tools sliding back in before the picture")
shot_against("08-back")
-- The name was asked once: its question never came back.
expect(popup() == nil, "a popup over the tank: " .. tostring((popup())))
expect_eq(player(), "Marina", "the player")
expect_no_error_of({"Pelagor3D", "PrequelPanel", "Bubble", "NewPlayerNamePopup", "Panels file", "Resource not found"})
key_ends_game()
