-- frames: 6000
-- press() and widget_at() on the controls the tank draws over its water, on the demo data in
-- developer mode (drawn-controls-decorations.data.cmake): the developer editor's texts (the key
-- G), its save while the selected decoration has changed and its reset; the open decoration
-- panel's plus, minus, turn and sell buttons once a bought decoration is put down. Each shown
-- control's point is on it (widget_at names it back), a point a player would take inside it names it
-- too, and a hidden one (the editor off, nothing changed, no panel open, the store over the tank)
-- answers "not shown". Points are the window's pixels, rows from the top.
local PANEL = {"plusButton", "minusButton", "rotateButton", "sellButton"}
local function rows(names, extra)
    local table_of = {}
    for _, name in ipairs(names) do
        local row = {"TankLayer", name}
        for key, value in pairs(extra(name)) do row[key] = value end
        table_of[#table_of + 1] = row
    end
    return table_of
end
local function hidden(names)
    return rows(names, function() return {hidden = true} end)
end
local function shown(layer, name)
    return select(3, widget(layer, name))
end

start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait_tank_settled()
-- The key G is taken once the name question's typing has gone, as in the decoration events scenario.
wait(120, "two seconds of the new player's tank")

-- Nothing of the editor or the panel before the key G and a decoration put down.
expect_controls(hidden({"SaveSelectedDecoration", "ResetDecoration", table.unpack(PANEL)}))

-- The developer editor: its reset at once, its save once the selected shell has changed.
type("g")
wait_until(function() return shown("TankLayer", "ResetDecoration") end, 60, "the developer editor on")
expect_controls({{"TankLayer", "ResetDecoration", inside = {30, 262}}, {"TankLayer", "SaveSelectedDecoration", hidden = true}})
-- The shell, a decoration in the scene, selected; End held with the up arrow lowers its top edge.
click(454, 558)
wait(12, "the shell selected")
key_down("End")
key_down("Up")
wait(18, "the keys held")
key_up("Up")
key_up("End")
wait_until(function() return shown("TankLayer", "SaveSelectedDecoration") end, 60, "the editor's save offered")
expect_controls({{"TankLayer", "SaveSelectedDecoration", inside = {30, 462}},
                 {"TankLayer", "ResetDecoration", inside = {30, 262}}})
-- The save taken: nothing left to save.
press("TankLayer", "SaveSelectedDecoration")
wait_until(function() return not shown("TankLayer", "SaveSelectedDecoration") end, 60, "the editor's save taken")
expect(logged("Tank: the developer editor saves Decor_Shell into"), "the press on the save did not save the shell")
press("TankLayer", "ResetDecoration")
wait_until(function() return logged("Tank: the developer editor reads Decor_Shell again") end, 60,
           "the editor's reset taken")
type("g")
wait_until(function() return not shown("TankLayer", "ResetDecoration") end, 60, "the developer editor off")
expect_controls(hidden({"SaveSelectedDecoration", "ResetDecoration"}))

-- A decoration bought and put down in the water: its panel opens.
local coins = money()
press("TankLayer", "tankStore")
wait_until(function() return store() == "open", store() end, 600, "the store open")
expect_controls(hidden({"ResetDecoration", table.unpack(PANEL)}))
wait_until(function() return shown("TankLayer", "bookmarkBeauty") end, 120, "the store's tabs taking presses")
press("TankLayer", "bookmarkBeauty")
wait_takes_press("TankLayer", "item0", 72, "the decorations tab's cards")
press("TankLayer", "item0")
wait_takes_press("TankLayer", "StoreBuyDecorationPopupBuy", 60, "the decoration's buy popup taking its buy button")
press("TankLayer", "StoreBuyDecorationPopupBuy")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
move(300, 468)
wait_until(function() return tank_presses().carried ~= nil end, 120, "the decoration in hand")
expect_controls(hidden(PANEL))
-- Put down: a place in the water.
click(300, 468)
wait_until(function() return money() < coins, money() end, 300, "the decoration put down and paid for")
wait_until(function() return shown("TankLayer", "rotateButton") end, 120, "the decoration's panel open")
-- The pointer resting on the money panel at the top left, whose hit test asks where the pointer is:
-- it does not cover the panel's buttons, which a press reaches with the pointer on them.
move(40, 68)
wait(6, "the pointer resting at the top left")
expect_controls(rows(PANEL, function(name)
    -- The turn button's old point in the decoration scenario.
    return name == "rotateButton" and {inside = {335, 548}} or {}
end))
-- A press on the turn button is taken by the panel, which stays open.
press("TankLayer", "rotateButton")
wait(12, "the turn taken")
expect(shown("TankLayer", "rotateButton"), "the panel closed on a press of its turn button")
-- A press in the water away from the panel closes it.
click(700, 300)
wait_until(function() return not shown("TankLayer", "rotateButton") end, 120, "the panel closed by a press elsewhere")
expect_controls(hidden(PANEL))
expect(not logged("LUA: Error in call"), "a script error")

key_ends_game()
