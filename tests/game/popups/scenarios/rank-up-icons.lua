-- frames: 9000
-- The fish a new rank unlocks, on the demo data with the developer keys on
-- (rank-up-icons.data.cmake): stars dropped with the "9" key and gathered by the pointer fill the
-- experience bar, and the rank-up popup's strip shows the unlocked fish in its icon slot, drawn
-- from its own render target (the slot holds the fish's yellow-green, the empty slot none; the slot
-- against its reference); after Ok the experience popup's strip
-- draws the next rank's fish every frame. Points are the window's pixels, rows from the top.
local function icon_fish()
    local found = {}
    for _, fish in ipairs(display_fish()) do
        if fish.owner == "RankUpIcon" then
            found[#found + 1] = fish
        end
    end
    return found
end

-- The share of the fish's yellow-green in a part of the picture, in thousandths.
local function fish_colour(shot, x, y, width, height)
    return range_share(shot, x, y, width, height, 150, 255, 150, 255, 0, 120)
end

start_new_player()
wait(90, "the tools sliding in before the stars")
expect_eq(#icon_fish(), 0, "icon fish before the rank-up")

type("9")
wait(180, "the stars falling before the pointer gathers them")
for y = 120, 320, 40 do
    for x = 200, 820, 40 do
        move(x, 768 - y)
    end
end
wait_popup("RankUpPopup")
wait(150, "the rank-up popup's strip coming in before its picture")
local shot = screenshot("shots/rankup.png")
local fish = icon_fish()
expect_eq(#fish, 1, "the fish the rank unlocks")
expect(fish[1].drawn > 0, "the unlocked fish never drawn into its icon")
expect(fish[1].attentive, "the unlocked fish not attentive")
expect_eq(fish[1].face, "big smile", "the unlocked fish's face")
-- Its slot, the strip's first, holds the fish (the empty slot is grey-blue).
local slot = fish_colour(shot, 395, 327, 80, 60)
expect(slot > 20, "the fish's icon slot without the fish: " .. slot .. "/1000 of its colour")
expect_picture(crop_picture(shot, "shots/rankup-slot.png", 395, 327, 80, 60), "rank-up-icons-slot.png")
press("RankUpPopupLayer", "RankUpPopupOk")
wait_popup_closed("RankUpPopup")
wait(90, "the rank-up popup's closing")

-- The experience popup shows what the next rank unlocks: its fish, alive in its slot.
wait_tank_settled(900)
press("TankLayer", "ExperienceProgressPanel")
wait_popup("ExperiencePanelPopup")
wait(120, "the experience popup's strip coming in before its picture")
-- Its fish is drawn every frame while the popup stands.
local function drawn()
    local total = 0
    for _, f in ipairs(icon_fish()) do
        total = total + f.drawn
    end
    return total
end
local before = drawn()
wait(10, "ten frames of the experience popup")
expect(drawn() >= before + 10, "the experience popup's fish not drawn every frame: " .. before .. " then " .. drawn())
screenshot("shots/experience.png")
press("ExperiencePanelPopupLayer", "ExperiencePanelPopupOk")
wait_popup_closed("ExperiencePanelPopup")
expect_no_error_of({"Display fish", "RankUpPopup", "Experience popup", "Rank-up popup"})
pass()
