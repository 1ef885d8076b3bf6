-- frames: 12000
-- The two flows of the demo data whose end the game hands to the scripts by name, played through
-- the window's own input: a decoration bought in the store and put down in the tank (the tank asks
-- the scripts' "NewDecorationBought", whose fish swims over to greet it and swims on), and a new
-- player made in the main menu's change-player popup ("CreateNewPlayersCrossFade", the cross-fade
-- to the new player's tank). A picture after each against its reference, every fourth pixel.
-- The greeted decoration is the one bought, and it waits for no visitor once the greeting ended;
-- no script fails on the way. Points are the window's pixels, rows from the top.
local function shot_against(name)
    return expect_shot(name, "hooks-" .. name .. ".png")
end
local function tank_settled()
    local r, settled = regime()
    return r == "Tank" and settled, r
end
local function greeting()
    for _, f in ipairs(fish()) do
        if f.behaviour:find("NEW_DECORATION_SALUTATION", 1, true) then return f.name end
    end
    return nil
end
local function behaviours()
    local all = {}
    for _, f in ipairs(fish()) do all[#all + 1] = f.name .. " " .. f.behaviour end
    return table.concat(all, ", ")
end

start_new_player()
wait_popup_closed("NewPlayerNamePopup")
wait(90, "a second and a half of the new player's tank before the store")

-- A decoration from the store's decorations tab, its first card, put down on the floor.
local coins = money()
local before = #decorations()
local known = {}
for _, decoration in ipairs(decoration_visits()) do known[decoration.id] = true end
-- The bought decoration: the one the tank did not hold before.
local function bought()
    for _, decoration in ipairs(decoration_visits()) do
        if not known[decoration.id] then return decoration end
    end
end
press("TankLayer", "StorePanel")
wait_until(function() return store() == "open", store() end, 600, "the store open")
wait(60, "the store's second before its decorations tab")
press("TankLayer", "bookmarkBeauty")
wait(72, "the decorations tab's cards coming in")
press("TankLayer", "item0")
wait_takes_press("TankLayer", "StoreBuyDecorationPopupBuy", 72, "the decoration's buy popup taking its buy button")
shot_against("decoration-popup")
press("TankLayer", "StoreBuyDecorationPopupBuy")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
wait(60, "a second of the tank after the store closed, the decoration in hand")
-- The bought decoration follows the pointer until a click puts it down.
move(600, 568)
move(640, 588)
wait(12, "the carried decoration following the pointer")
click(640, 598) -- the water where the decoration goes down
wait_until(function() return #decorations() == before + 1 and money() < coins, money() end, 300,
           "the decoration put down and paid for")
-- The scripts' hook sends one of the fish over to greet it.
wait_until(function() return greeting() ~= nil, behaviours() end, 60, "a fish swimming to greet the new decoration")
local visitor = greeting()
log("the visitor " .. visitor)
local new = bought()
expect(new, "no new decoration among the tank's")
-- The fish greets the bought decoration, no other.
expect_eq(new.visitor, visitor, "the fish that looks at the bought decoration " .. new.id)
for _, decoration in ipairs(decoration_visits()) do
    expect(decoration.id == new.id or decoration.visitor ~= visitor,
           visitor .. " looks at the decoration " .. decoration.id .. " too")
end
wait(180, "three seconds of the fish swimming to the decoration before the picture")
shot_against("decoration-placed")
-- The fish swims over, watches it and swims on: the decoration no longer waits for a visitor.
wait_until(function() return greeting() == nil, behaviours() end, 3600, visitor .. " done with its greeting")
expect(not bought().waiting, "the decoration " .. new.id .. " still waits for a visitor after the greeting")

-- A new player from the change-player popup: the main menu's welcome line, the chooser's New.
wait_tank_settled(600)
press("TankLayer", "MainMenuPanel")
wait_regime("MainMenu", 600)
press("TankLayer", "changePlayer")
wait_popup("ChangePlayerPopup", 300)
wait(30, "half a second of the chooser before its New button")
press("ChangePlayerPopupLayer", "ChangePlayerPopupNew")
wait_popup("NewPlayerPopup", 300)
type("Marlin")
key("Return")
wait_until(function() return player() == "Marlin", player() end, 600, "the cross-fade to Marlin")
wait_until(function() return tank_settled() and not on_screen("Cross"), table.concat(layers(), ",") end, 600,
           "the cross-fade to Marlin ended")
expect_eq(money(), 500, "the new player's money")
wait(90, "a second and a half of Marlin's tank before the picture")
shot_against("new-player")
for _, failure in ipairs({ "LUA: Error", "LUA Error", "Lua error" }) do
    expect(not logged(failure), "a script failed (\"" .. failure .. "\") at line " .. tostring((logged(failure))))
end
expect_no_errors()
key_ends_game()
