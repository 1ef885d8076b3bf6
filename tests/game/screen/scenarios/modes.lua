-- frames: 20000
-- The tank screen's modes on the demo data, for a new player with a coral and a star in the
-- inventory, 3000 coins and rank 2 (modes.data.cmake): the design inventory (the coral dragged into
-- the tank, the rock dragged back, the strip wheeled both ways, left by its button and by Escape),
-- the backgrounds list (an upgrade bought through its popup, a background bought in the store and
-- installed, left by Escape). The next start, modes.then, reads back the save written at the
-- shutdown. Each picture against its reference, every fourth pixel. Points are the window's pixels, rows from the top.
local function shot_against(name)
    return expect_shot(name, "modes-" .. name .. ".png")
end
-- A popup of a layer of its own: the top layer changes, and back.
local function layer_opens(before, what)
    wait_until(function() return top_layer() ~= before, top_layer() end, 900, what)
end
local function layer_closes(before, what)
    wait_until(function() return top_layer() == before, top_layer() end, 900, what .. " closed")
end
-- The text of the first line of the log past line `after` that holds `text`, and its number.
local function logged_text(text, after)
    local line = logged(text, after)
    return line and log_line(line), line
end
local function has_decoration(word)
    for _, d in ipairs(decorations()) do
        if d.name:find(word, 1, true) or d.type:find(word, 1, true) then return true end
    end
    return false
end

start_new_player()
wait(90, "the tools sliding in before the tank's picture")
shot_against("tank")

-- The design mode: its tutorial step clicked away, the coral dragged from the strip into the tank,
-- the rock dragged from the tank back into the strip.
press("TankLayer", "designMode")
wait_regime("Design")
wait(60, "the design tutorial's step up a second, when a click sends it away")
click(500, 268) -- the tutorial step: a click anywhere sends it away
wait(60, "the tutorial's step gone before the design's picture")
shot_against("design")
drag_path({412, 718, 412, 678, 405, 568, 400, 468, 400, 408}, 5)
wait_until(function() return has_decoration("Coral") end, 600, "the coral in the tank")
wait(60, "the coral settling before its picture")
shot_against("design-placed")
expect(has_decoration("Rock"), "the demo tank has its rock")
drag_path({265, 588, 265, 618, 300, 668, 320, 698}, 5)
wait_until(function() return not has_decoration("Rock") end, 600, "the rock back in the inventory")
wait(60, "the strip settling before its picture")
shot_against("design-putback")
-- The wheel turns the strip and back: its first slot heads for the same x after the turn up as
-- before the turn down.
wheel(700, 708, -1)
wait(30, "the strip turning down")
local down, turned = logged_text("Design panel: the wheel (-1) over the strip of 2 slots")
expect(down, "the wheel did not turn the design strip down")
local first = down:match("the first heads for x (%-?%d+)")
wheel(700, 708, 1)
wait(30, "the strip turning back")
expect(logged("Design panel: the wheel (1) over the strip of 2 slots, the first heads for x " .. tostring(first), turned),
       "the wheel did not turn the design strip back to its first slot at x " .. tostring(first))
-- Left by its button, entered again and left by Escape.
press("TankLayer", "closeDesignMode")
wait_regime("Tank")
wait(60, "the tools back before the design button")
press("TankLayer", "designMode")
wait_regime("Design")
wait(90, "the design mode a moment on screen before Escape")
key("Escape")
wait_regime("Tank")
wait(90, "the tools back before the picture")
shot_against("design-escaped")

-- The backgrounds list: its tutorial step clicked away, the upgrade bought through its popup.
press("TankLayer", "BackgroundsPanelButton")
wait_regime("Backgrounds")
wait(60, "the backgrounds tutorial's step up a second, when a click sends it away")
click(500, 268) -- the tutorial step: a click anywhere sends it away
wait(90, "the tutorial's step gone before the backgrounds' picture")
shot_against("backgrounds")
local below = top_layer()
-- The upgrade's hover look before its press.
hover_press("TankLayer", "WildWest_Dunes", 48)
layer_opens(below, "the upgrade's popup")
expect(logged("Tank screen: BackgroundUpgradeBuyPopup opens for WildWest_Dunes"), "the upgrade's popup not of WildWest_Dunes")
-- The coin's turn is handed from the upgrade panel to its popup, with the price's place, and back.
local handed = logged_text("Upgrade panel: WildWest_Dunes hands its coin on at frame ")
local taken = logged_text("Upgrade popup: WildWest_Dunes goes on with the coin at frame ")
expect(handed, "the upgrade panel did not hand its coin on")
local pattern = "at frame (%-?%d+), its price %a+ (%b())"
local handed_frame, handed_place = handed:match(pattern)
local taken_frame, taken_place = (taken or ""):match(pattern)
expect(handed_frame and taken_frame == handed_frame and taken_place == handed_place,
       "the popup's coin (" .. tostring(taken) .. ") does not go on from the panel's (" .. handed .. ")")
wait(150, "the upgrade's popup and its coin before the picture")
shot_against("upgrade-popup")
press("BackgroundUpgradeBuyPopupLayer", "BuyBackgroundUpgradeOk")
layer_closes(below, "the upgrade's popup")
expect(logged("Tank screen: BackgroundUpgradeBuyPopup closed"), "the upgrade's popup not closed")
local closed = (logged_text("Upgrade popup: closed with the coin at frame ") or ""):match("at frame (%-?%d+)")
local back = (logged_text("Upgrade panel: the coin of WildWest_Dunes goes on at frame ") or ""):match("at frame (%-?%d+)")
expect(closed and closed == back, "the panel's coin (frame " .. tostring(back) .. ") does not go on from the closed "
       .. "popup's (frame " .. tostring(closed) .. ")")
wait(120, "the panel's coin going on before the picture")
shot_against("upgrade-bought")
-- A background from the store, installed: the list's background not bought opens the store on it.
press("TankLayer", "ListButtonDeepReef")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(120, "the store sliding in before its picture")
shot_against("store")
press("TankLayer", "StoreBuyBackgroundPopupBuy")
wait_popup("InstallNewBackgroundPopup")
wait(90, "the install question standing before its Ok")
press("TankLayer", "InstallNewBackgroundPopupOk")
wait_regime("Tank")
wait(120, "the new background showing before its picture")
shot_against("background-applied")
press("TankLayer", "BackgroundsPanelButton")
wait_regime("Backgrounds")
wait(90, "the backgrounds list standing before Escape")
key("Escape")
wait_regime("Tank")
wait(60, "the tools back before the checks")
-- Each visit of the design mode paused the strip's decorations and resumed them once it was left.
local _, paused = logged("decorations of the strip paused")
local _, resumed = logged("decorations of the strip resumed")
expect(paused == 2 and resumed == 2, "the design strip was paused " .. tostring(paused) .. " and resumed "
       .. tostring(resumed) .. " times in two visits")
-- The upgrade (300) and the background (500) paid once each.
expect_eq(money(), 3000 - 300 - 500, "the money after the upgrade and the background")
expect(has_decoration("Coral") and not has_decoration("Rock"), "the tank should hold the coral and not the rock")
expect_no_error_of({"DesignPanel", "Design panel", "BackgroundsPanel", "BackgroundUpgrade", "Panels file", "TankWidget",
                    "Price:"})
key_ends_game()
