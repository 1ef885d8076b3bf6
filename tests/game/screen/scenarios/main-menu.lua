-- frames: 15000
-- The main menu's members on the demo data: the encyclopedia, the screensaver options, the other
-- games (opened through xdg-open, main-menu.data.cmake's stub), the trophies, the options (their
-- slider tracks drawn), each opened and closed; then the exit question, answered with Return, ends
-- the game (main-menu.check.cmake: the log's steps, what xdg-open was asked for). Each picture
-- against its reference, every fourth pixel. Points are the window's pixels, rows from the top.
local function shot_against(name)
    local shot = screenshot("shots/" .. name .. ".png")
    expect_picture(crop_picture(shot, "shots/" .. name .. "-small.png", 0, 0, 1024, 768, 4), "main-menu-" .. name .. ".png")
end
local function popup_in_place(wanted)
    wait_until(function() local name, placed = popup() return name == wanted and placed, name end, 900, wanted)
end
local function popup_closed(wanted)
    wait_until(function() return popup() ~= wanted, popup() end, 600, wanted .. " closed")
end
local function settled(wanted)
    wait_until(function() local r, done = regime() return r == wanted and done, r end, 900, wanted .. " settled")
end

wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
click(512, 384)
popup_in_place("NewPlayerNamePopup")
type("Player")
key("Return")
settled("Tank")
wait(90)

click(970, 528)
settled("MainMenu")
wait(60)
shot_against("mainmenu")
click(232, 438)
popup_in_place("FishipediaPopup")
wait(30)
shot_against("fishipedia")
key("Escape")
popup_closed("FishipediaPopup")
wait(90)
shot_against("fishipedia-back")

click(512, 578)
popup_in_place("SSOptionsPopup")
wait(30)
shot_against("screensaver")
key("Escape")
popup_closed("SSOptionsPopup")
wait(90)
shot_against("screensaver-back")

click(792, 438)
wait(60)
shot_against("moregames")

click(372, 438)
popup_in_place("TrophiesPopup")
wait(30)
shot_against("trophies")
key("Escape")
popup_closed("TrophiesPopup")
settled("Tank")
wait(90)
shot_against("trophies-back")

click(970, 528)
settled("MainMenu")
wait(60)
click(652, 438)
popup_in_place("OptionsPopup")
wait(30)
shot_against("options")
key("Return")
popup_closed("OptionsPopup")
wait(60)

click(928, 728)
popup_in_place("SSExitPopup")
wait(30)
shot_against("exit")
expect_game_end(900)
key("Return")
wait(900)
