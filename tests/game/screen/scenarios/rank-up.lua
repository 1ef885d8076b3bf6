-- frames: 15000
-- A rank-up on the demo data with the developer keys on (rank-up.data.cmake): stars dropped with
-- the "9" key and gathered by the pointer passing over the water fill the experience bar; the
-- rank-up popup opens once, its strip turned by the wheel both ways, and pays once; the experience
-- popup opens from its panel and closes; the tank is renamed Reef (rank-up.check.cmake: the log's
-- steps, rank 2, 600 coins and the name in the save). Each picture against its reference, every
-- fourth pixel. Points are the window's pixels, rows from the top.
local function shot_against(name)
    local shot = screenshot("shots/" .. name .. ".png")
    expect_picture(crop_picture(shot, "shots/" .. name .. "-small.png", 0, 0, 1024, 768, 4), "rank-up-" .. name .. ".png")
end
local function popup_in_place(wanted)
    wait_until(function() local name, placed = popup() return name == wanted and placed, name end, 900, wanted)
end
local function popup_closed(wanted)
    wait_until(function() return popup() ~= wanted, popup() end, 600, wanted .. " closed")
end
local function tank_settled()
    wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, 900, "the tank settled")
end

wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
click(512, 384)
popup_in_place("NewPlayerNamePopup")
type("Player")
key("Return")
tank_settled()
wait(90)

-- The stars ("9" as the text input gives it), gathered by the pointer passing over them.
type("9")
wait(180)
shot_against("stars")
for y = 120, 320, 40 do
    for x = 200, 820, 40 do
        move(x, 768 - y)
    end
end
popup_in_place("RankUpPopup")
wait(150)
shot_against("rankup")
wheel(580, 375, -1)
wait(60)
shot_against("rankup-wheeled")
wheel(580, 375, 1)
wait(30)
wheel(400, 568, -1)
wait(30)
click(512, 473)
popup_closed("RankUpPopup")
wait(90)

-- The experience popup from its panel.
tank_settled()
click(840, 44)
popup_in_place("ExperiencePanelPopup")
wait(120)
shot_against("experience")
wheel(580, 375, -1)
wait(30)
click(512, 473)
popup_closed("ExperiencePanelPopup")
wait(60)

-- The tank's name, renamed Reef.
tank_settled()
click(480, 33)
popup_in_place("RenameTankPopup")
wait(60)
for _ = 1, 12 do key("BackSpace") end
type("Reef")
shot_against("rename")
key("Return")
wait(120)
shot_against("renamed")
expect_game_end(600)
key("alt+F4")
wait(600)
