-- frames: 6000
-- The options popup's aquarium on the demo data, opened from the main menu's options button as a
-- player does: both display fish are drawn into it (each half of the aquarium differs from the
-- empty aquarium's picture of the same moment, options-aquarium-empty.png), both smile at the
-- player, and the eyes of an attentive fish follow the pointer left and right. The aquarium
-- against its reference. Points are the window's pixels, rows from the top.
local X, Y, W, H = 552, 352, 176, 112

local function aquarium_fish()
    local found = {}
    for _, fish in ipairs(display_fish()) do
        if fish.owner == "OptionsPopup" then
            found[#found + 1] = fish
        end
    end
    return found
end

local function orange()
    for _, fish in ipairs(aquarium_fish()) do
        if fish.species == 13 then
            return fish
        end
    end
    fail("no orange fish in the aquarium")
end

start_new_player()
wait(90, "the tools sliding in before the main menu's button")
expect_eq(#aquarium_fish(), 0, "aquarium fish before the options open")
press("TankLayer", "mainMenu")
wait_regime("MainMenu")
wait(60, "the main menu's buttons settling before the options")
move(300, 600)
press("TankLayer", "menuOptions")
wait_popup("OptionsPopup")
wait(30, "the options opening before their picture")
local shot = screenshot("shots/options-aquarium.png")
local aquarium = crop_picture(shot, "shots/aquarium.png", X, Y, W, H)

-- Both fish stand in the aquarium, drawn, attentive and smiling.
local fish = aquarium_fish()
expect_eq(#fish, 2, "the aquarium's display fish")
for _, f in ipairs(fish) do
    expect(f.drawn > 0, "fish " .. f.species .. " never drawn")
    expect(f.attentive, "fish " .. f.species .. " not attentive")
    expect_eq(f.face, "big smile", "fish " .. f.species .. "'s face")
end
-- Each half of the aquarium holds one fish: the picture there is not the empty aquarium's.
local empty = scenario_file("options-aquarium-empty.png")
for half = 0, 1 do
    local changed = changed_share(aquarium, empty, half * W / 2, 0, W / 2, H, 40)
    log("half " .. half .. ": " .. changed .. "/1000 changed")
    expect(changed > 25, "half " .. half .. " of the aquarium like the empty one: " .. changed .. "/1000 changed")
end
-- The grass alone is the same in both: its left edge, where no fish swims.
expect(changed_share(aquarium, empty, 0, 0, 8, H, 40) < 20, "the aquarium's left edge unlike the empty one's")
expect_picture(aquarium, "options-aquarium.png")

-- The pointer far to the left, then far to the right: the orange fish's eyes follow it.
move(60, 400)
wait(60, "a second for the eyes to follow the pointer to the left")
local left = orange().eye_x
move(980, 400)
wait(60, "a second for the eyes to follow the pointer to the right")
local right = orange().eye_x
expect(left < -0.1, "the eyes not turned left to the pointer: " .. left)
expect(right > 0.1, "the eyes not turned right to the pointer: " .. right)
move(60, 400)
wait(60, "a second for the eyes to follow the pointer back")
expect(orange().eye_x < -0.1, "the eyes not back left with the pointer: " .. orange().eye_x)

key("Escape")
wait_popup_closed("OptionsPopup")
expect_no_error_of({"Display fish", "Options"})
pass()
