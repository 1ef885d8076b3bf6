-- Selling and buying decorations on the demo data, through the window's own input: the landing
-- net on the tank's shell asks whether to sell it, Return says yes and the shell goes; its coins
-- fall and are collected with the plain cursor. Then a coral bought in the store hangs on the
-- mouse when Alt+F4 ends the game (the next start, sale.then, reads back the save written at
-- the shutdown: no shell, no coral, the sale's money). Points are the window's pixels, rows from the top.
local function has_decoration(word)
    for _, d in ipairs(decorations()) do
        if d.name:find(word, 1, true) or d.type:find(word, 1, true) then return true end
    end
    return false
end

start_new_player()
expect(has_decoration("Shell"), "the demo tank has its shell")
local money_before = money()

-- The landing net on the shell of the floor; the question, answered Ok.
press("TankLayer", "tankNet")
wait(48, "the landing net in hand")
click(453, 568) -- the shell on the tank's floor
wait_until(function() local name, placed = popup() return name and name:find("QuestionSellBeauty_", 1, true) and placed,
           name end, 600, "the question whether to sell the shell")
wait(30, "the sale question standing before its picture")
screenshot("shots/question.png")
key("Return")
wait_until(function() return not has_decoration("Shell") end, 600, "the shell sold")
wait(60, "the sold shell's coins coming before the picture")
screenshot("shots/sold.png")

-- The plain cursor collects the sale's coins once they lie still on the floor: each one that no
-- button of the panels covers.
press("TankLayer", "cursor")
wait_until(function() return #coins() > 0, #coins() end, 600, "the sale's coins")
wait_coins_still()
click_coins(3)
wait_until(function() return money() > money_before, money() end, 900, "the coins booked")
-- Every coin booked: none left in the tank and the counter still for two seconds.
local counted, steady = money(), 0
wait_until(function()
    steady = (money() == counted and #coins() == 0) and steady + 1 or 0
    counted = money()
    return steady >= 120, counted .. " coins, " .. #coins() .. " in the tank"
end, 1800, "all the sale's coins booked")
screenshot("shots/paid.png")
local paid = money()
expect(paid > money_before, "the sale paid nothing: money " .. paid)

-- A coral from the store's decorations, left hanging on the mouse; Alt+F4 ends the game.
press("TankLayer", "tankStore")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(90, "the store sliding in before its decorations tab")
press("TankLayer", "bookmarkBeauty")
wait(90, "the decorations tab before its coral's card")
press("TankLayer", "Decor_Coral")
wait(90, "the coral's card chosen before its buy button")
press("TankLayer", "StoreBuyDecorationPopupBuy")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
expect_eq(money(), paid, "the money while the coral hangs on the mouse")
move(500, 368)
wait(60, "the coral following the pointer before the picture")
screenshot("shots/hanging.png")
expect_no_error_of({"BeautyMover", "Tank tutorial", "TankLayerHandler", "QuestionSellBeauty", "TankWidget"})
tell_next_start("money", money())
key_ends_game()
