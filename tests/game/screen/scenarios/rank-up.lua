-- frames: 15000
-- A rank-up on the demo data with the developer keys on (rank-up.data.cmake): stars dropped with
-- the "9" key and gathered by the pointer passing over the water fill the experience bar; the
-- rank-up popup opens once, its strip turned by the wheel both ways, and pays once; the experience
-- popup opens from its panel and closes; the tank is renamed Reef (the next start, rank-up.then, finds
-- rank 2, 600 coins and the name in the save written at the shutdown). Each picture against its reference, every
-- fourth pixel. Points are the window's pixels, rows from the top.
local function shot_against(name)
    return expect_shot(name, "rank-up-" .. name .. ".png")
end

start_new_player()
wait(90, "the tools sliding in before the stars")

-- The stars ("9" as the text input gives it), gathered by the pointer passing over them.
type("9")
wait(180, "the stars falling before their picture")
shot_against("stars")
for y = 120, 320, 40 do
    for x = 200, 820, 40 do
        move(x, 768 - y)
    end
end
wait_popup("RankUpPopup")
wait(150, "the rank-up popup's strip coming in before its picture")
shot_against("rankup")
wheel(580, 375, -1)
wait(60, "the strip turning before its picture")
expect(logged("RankUpPopup: the wheel (-1), strip at 1 of"), "the rank-up strip not turned on by the wheel")
shot_against("rankup-wheeled")
local turned = logged("RankUpPopup: the wheel (-1), strip at 1 of")
wheel(580, 375, 1)
wait(30, "the strip turning back")
expect(logged("RankUpPopup: the wheel (1), strip at 0 of", turned), "the rank-up strip not turned back by the wheel")
wheel(400, 568, -1)
wait(30, "the wheel outside the strip")
press("RankUpPopupLayer", "RankUpPopupOk")
wait_popup_closed("RankUpPopup")
expect(logged("RankUpPopup: closed with Ok"), "the rank-up popup not closed with Ok")
expect_eq(player_int("Rank"), 2, "the rank after the rank-up")
wait(90, "the rank-up popup's closing")

-- The experience popup from its panel.
wait_tank_settled(900)
press("TankLayer", "ExperienceProgressPanel")
wait_popup("ExperiencePanelPopup")
wait(120, "the experience popup's strip coming in before its picture")
shot_against("experience")
wheel(580, 375, -1)
wait(30, "the strip, all of it shown, not turning")
expect(logged("ExperiencePanelPopup: the wheel (-1), strip at 0 of 2 (3 shown)"),
       "the experience popup's strip, all of it shown, moved by the wheel")
press("ExperiencePanelPopupLayer", "ExperiencePanelPopupOk")
wait_popup_closed("ExperiencePanelPopup")
expect(logged("ExperiencePanelPopup: closed with Ok"), "the experience popup not closed with Ok")
wait(60, "the experience popup's closing")

-- The tank's name, renamed Reef.
wait_tank_settled(900)
press("TankLayer", "tankName")
wait_popup("RenameTankPopup")
wait(60, "the rename box standing a second before the keys")
for _ = 1, 12 do key("BackSpace") end
type("Reef")
shot_against("rename")
key("Return")
wait(120, "the rename box's closing before the picture")
shot_against("renamed")
local _, openings = logged("Tank screen: RankUpPopup opens")
expect_eq(openings, 1, "the rank-up popup's openings")
expect_eq(player_int("Rank"), 2, "the rank at the exit")
expect_eq(tank_info().name, "Reef", "the tank's name after the rename")
expect_no_error_of({"ExperienceProgressPanel", "RankUpPopup", "Experience popup", "Rank-up popup", "TankNamePanel",
                    "OpenTankPopup"})
key_ends_game()
