-- The fish encyclopedia on the demo data, through the window's own input: a player of rank 2 (the
-- first three fish unlocked, the others locked) opens it with the tank screen's book button, opens
-- the first fish's page from the grid, pages to the second fish, turns its model by dragging, goes
-- back to the grid and closes it with Escape; Alt+F4 ends the game. The screenshots show the grid's
-- fish and padlock, the second fish's photo, its model turned between two shots; no ERROR line of
-- the encyclopedia or of the scripts it calls. Points are the window's pixels, rows from the top.
local function page()
    return widget_state("FishipediaPopupLayer", "FishipediaPopup", "Page")
end
-- `fuzz` in per cent of 255 for the root mean square of the channels' differences, as ImageMagick's
-- fuzz: in the colour cube, that is fuzz * 2.55 * sqrt(3).
local function share(shot, x, y, width, height, red, green, blue, fuzz, least, what)
    local found = colour_share(shot, x, y, width, height, red, green, blue, fuzz * 2.55 * math.sqrt(3))
    expect(found >= least, string.format("%s: %.1f thousandths (%d wanted)", what, found, least))
end

start_new_player()
-- The new player stands at rank 2, with the experience of that rank (a rank above its experience
-- goes down again), as a profile of that rank would.
set_player_int("Experience", 200)
set_player_int("Rank", 2)

press("TankLayer", "tankFishipedia")
wait_until(function() local name, placed = popup() return name == "FishipediaPopup" and placed, name end, 600,
           "the encyclopedia")
wait(60, "a second of the encyclopedia's grid before its picture")
expect_eq(player_int("Rank"), 2, "the player's rank in the encyclopedia")
expect_eq(page(), "grid", "the encyclopedia's page at its opening")
local grid = screenshot("shots/grid.png")
-- The first button shows its orange fish; the fourth is locked: grey, with its golden padlock
-- (the row's buttons at 78, 276 and 148 apart, 128 x 128).
share(grid, 78, 276, 128, 128, 0xF0, 0x8A, 0x24, 18, 3, "the first button's orange fish")
share(grid, 522, 276, 128, 128, 0x9A, 0xA4, 0xAA, 10, 200, "the fourth button's locked grey")
share(grid, 616, 388, 40, 40, 0xD8, 0xA0, 0x30, 15, 50, "the fourth button's golden padlock")
-- The first grid button (board origin 32, 704; row at 76, 468; 128 x 128), the first fish's.
hover_press("FishipediaPopupLayer", "0", 18)
wait_until(function() return page() == "fish 0", page() end, 60, "the first fish's page")
wait(72, "the first fish's page opened before its picture")
screenshot("shots/page0.png")
press("FishipediaPopupLayer", "Right")
wait_until(function() return page() == "fish 1", page() end, 90, "the second fish's page")
wait(90, "a second and a half of the second fish's page before its picture")
local before = screenshot("shots/page1-a.png")
-- The second fish's photo (blue) stands on its page.
share(before, 488, 174, 160, 100, 0x2A, 0x6F, 0xD8, 15, 100, "the second fish's photo")
-- The model dragged round by its fish area (the page's fish background, 400 x 300 from 452, 294):
-- the model turned, so the pictures differ.
local yaw = widget_state("FishipediaPopupLayer", "FishipediaPopup", "Yaw")
drag(560, 438, 760, 418, 12)
wait(24, "the turned model drawn before its picture")
local after = screenshot("shots/page1-b.png")
expect(widget_state("FishipediaPopupLayer", "FishipediaPopup", "Yaw") ~= yaw, "the drag did not turn the model")
local _, changed = shots_differ(before, after, 452, 294, 400, 300, 13)
expect(changed >= 200, "the second fish's area did not change while its model was turned (" .. changed .. " pixels)")
press("FishipediaPopupLayer", "BackToContent")
wait_until(function() return page() == "grid", page() end, 60, "back in the grid")
wait(60, "a second of the grid before Escape")
key("Escape")
wait_until(function() return not on_screen("FishipediaPopupLayer") end, 600, "the encyclopedia closed")
wait(30, "half a second of the tank before its picture")
screenshot("shots/closed.png")
for _, subject in ipairs({ "Fishipedia", "TankWidgetFunc", "LUA", "is not loaded" }) do
    expect_no_errors(subject)
end
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
