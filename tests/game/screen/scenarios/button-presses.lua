-- frames: 15000
-- A press on a button of the tank screen is the button's, on the demo data with the developer keys
-- on (button-presses.data.cmake, "9" drops stars): a click on the open water is a click on the
-- glass, while a click on the plain cursor's own (greyed) button is not; a decoration bought in
-- the store stays in hand when the click goes to the trophies button, which opens its popup, and
-- is put down (and paid for) by the next click on the water; the double click that sends the
-- rank-up popup away (beside it: its Cancel) is the popup's, both its presses, and never reaches
-- the glass. Points are the window's pixels, rows from the top.
local function water_clicks()
    return tank_presses().water_clicks
end
local function carried()
    return tank_presses().carried
end
-- A press of a tank screen's button is not the water's: nothing of the tank answers it in the
-- frames after it.
local function press_not_water(button, what)
    local before = water_clicks()
    press("TankLayer", button)
    wait(20, "the frames where the water could answer the press")
    expect_eq(water_clicks(), before, "the clicks the water took after " .. what)
end

start_new_player()
wait_popup_closed("NewPlayerNamePopup")
wait(90, "the tools sliding in")

-- A click on the open water taps the glass.
local before = water_clicks()
click(512, 200) -- the open water
wait_until(function() return water_clicks() == before + 1, water_clicks() end, 20, "the water's click")
wait(30, "the tap on the glass over")
-- The plain cursor's button, greyed while the plain cursor is the tool, is still a button.
press_not_water("cursor", "a click on the plain cursor's button")

-- A decoration from the store's decorations tab, its first card, taken into the hand.
local coins = money()
press("TankLayer", "tankStore")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(60, "the store sliding in before its decorations tab")
press("TankLayer", "bookmarkBeauty")
wait(72, "the decorations tab before its first card")
press("TankLayer", "Decor_Rock")
wait(72, "the card chosen before its buy button")
press("TankLayer", "StoreBuyDecorationPopupBuy")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
move(600, 568)
wait_until(function() return carried() ~= nil, "nothing in hand" end, 60, "the decoration in hand")
local decoration = carried()
wait(30, "the decoration in hand a half second")
-- The click on the trophies button opens the trophies; the decoration stays in hand, unpaid.
press_not_water("tankTrophies", "a click on the trophies button with a decoration in hand")
wait_until(function() local name, placed = popup() return name == "TrophiesPopup" and placed, name end, 600,
           "the trophies")
expect_eq(carried(), decoration, "the decoration in hand after the click on the trophies button")
expect_eq(money(), coins, "the money after the click on the trophies button")
key("Return")
wait_until(function() return popup() ~= "TrophiesPopup", popup() end, 600, "the trophies closed")
wait_tank_settled(600)
expect_eq(carried(), decoration, "the decoration in hand after the trophies")
-- The next click on the water puts it down there and pays for it.
move(600, 568)
move(640, 588)
wait(12, "the pointer resting over the water")
click(640, 598) -- the water where the decoration goes down
wait_until(function() return carried() == nil and money() < coins, money() end, 300,
           "the decoration put down and paid for")
wait(60, "the decoration settling")

-- Stars dropped with "9" and gathered by the pointer bring the rank-up popup.
type("9")
wait(180, "the stars falling to the floor")
for y = 120, 320, 40 do
    for x = 200, 820, 40 do
        move(x, 768 - y)
    end
end
wait_popup("RankUpPopup")
wait(60, "the rank-up popup standing a second")
-- A double click beside the popup sends it away with its first press; the water under it gets
-- nothing of either press.
local clicks = water_clicks()
double_click(120, 300)
wait(20, "the frames where the water could answer the double click")
expect_eq(water_clicks(), clicks, "the clicks the water took after the double click that sent the rank-up popup away")
wait_popup_closed("RankUpPopup")
wait(60, "the rank-up popup's closing")
expect_eq(water_clicks(), before + 1, "the clicks the water took in all")
key_ends_game()
