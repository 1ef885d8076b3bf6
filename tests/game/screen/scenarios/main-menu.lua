-- frames: 15000
-- The main menu's members on the demo data: the encyclopedia, the screensaver options, the other
-- games (opened through xdg-open, main-menu.data.cmake's stub), the trophies, the options (their
-- slider tracks drawn), each opened and closed; then the exit question, answered with Return, ends
-- the game (before it, what the stub was asked to open, as it noted it in the run's folder; the
-- next start, main-menu.then, finds the player saved at the shutdown). Each picture against its
-- reference, every fourth pixel.
-- Points are the window's pixels, rows from the top.
local function shot_against(name)
    return expect_shot(name, "main-menu-" .. name .. ".png")
end

start_new_player()
expect(logged("Tank screen: 31 panels from ISpyPanels.xml"), "the tank screen's 31 panels not read")
wait(90, "the tools sliding in before the main menu's button")

press("TankLayer", "mainMenu")
wait_regime("MainMenu")
wait(60, "the main menu's buttons settling before its picture")
shot_against("mainmenu")
press("TankLayer", "menuFishipedia")
wait_popup("FishipediaPopup")
wait(30, "the encyclopedia opening before its picture")
shot_against("fishipedia")
key("Escape")
wait_popup_closed("FishipediaPopup")
wait(90, "the main menu back before its picture")
shot_against("fishipedia-back")

press("TankLayer", "menuScreensaver")
wait_popup("SSOptionsPopup")
wait(30, "the screensaver options opening before their picture")
shot_against("screensaver")
key("Escape")
wait_popup_closed("SSOptionsPopup")
expect(logged("Screensaver options: closed with Cancel"), "the screensaver options not closed with Cancel")
wait(90, "the main menu back before its picture")
shot_against("screensaver-back")

press("TankLayer", "menuMoreGames")
wait(60, "the other games asked for before the picture")
expect(logged("Tank screen: more games at https://example.org/brinemoor/games"), "the other games' address not given")
shot_against("moregames")

press("TankLayer", "menuTrophies")
wait_popup("TrophiesPopup")
wait(30, "the trophies opening before their picture")
shot_against("trophies")
key("Escape")
wait_popup_closed("TrophiesPopup")
wait_regime("Tank")
wait(90, "the tank's tools back before its picture")
shot_against("trophies-back")

press("TankLayer", "mainMenu")
wait_regime("MainMenu")
wait(60, "the main menu's buttons settling before the options")
press("TankLayer", "menuOptions")
wait_popup("OptionsPopup")
wait(30, "the options opening before their picture")
local options = shot_against("options")
-- The slider tracks are drawn: neither is a white patch.
for _, y in ipairs({284, 334}) do
    expect_eq(colour_share(options, 520, y, 1, 1, 255, 255, 255, 0), 0, "white at the slider track's 520, " .. y)
end
key("Return")
wait_popup_closed("OptionsPopup")
expect(logged("Options: closed with Ok"), "the options not closed with Ok")
wait(60, "the options' closing before the exit button")

press("TankLayer", "menuExit")
wait_popup("SSExitPopup")
wait(30, "the exit question opening before its picture")
shot_against("exit")
expect_no_error_of({"ButtonPanel", "Panels file", "SSExitPopup", "Bubble"})
wait_output_file("xdg-open.txt", "https://example.org/brinemoor/games\n", 300, "xdg-open asked to open the other games")
key_ends_game("Return", 900)
