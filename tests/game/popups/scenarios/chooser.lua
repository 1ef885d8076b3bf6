-- The player chooser on the demo data, through the window's own input: opened from the main menu's
-- welcome line; a new player "Maren" made (the name popup, then the cross-fade to her tank); the
-- first player (named at the first start) chosen again through the cross-fade; "Tomas" made;
-- "Maren" renamed "Marina", then deleted; the chooser closed with Escape; Alt+F4 ends the game.
-- The game saves on its way out; its next start (chooser.then/then.lua) finds Player and Tomas and
-- no Marina. Points are the window's pixels, rows from the top.

-- The chooser's rows by their place (row0 at the top, in the order players() gives them).
local function row(index) press("ChangePlayerPopupLayer", "row" .. index) end
local function row_of(name)
    for i, player in ipairs(players()) do
        if player == name then return i - 1 end
    end
    fail("no row for " .. name .. " among " .. table.concat(players(), ", "))
end
local function chooser_open()
    local name, placed = popup()
    return name == "ChangePlayerPopup" and placed, name
end
local function open_chooser()
    wait_tank_settled()
    press("TankLayer", "mainMenu")
    wait_until(function() local r, settled = regime() return r == "MainMenu" and settled, r end, 600,
               "the main menu")
    -- The main menu's welcome line, a text that takes the click (no button of its own).
    press("TankLayer", "changePlayer")
    wait_until(chooser_open, 300, "the player chooser")
    wait(30, "half a second of the chooser at its full size")
end
-- The cross-fade to the player: the player takes the tank, the fade ends and the tank settles.
local function crossfade_to(name)
    wait_until(function() return player() == name, player() end, 600, "the cross-fade to " .. name)
    wait_until(function() local r, settled = regime() return r == "Tank" and settled and not on_screen("Cross"), r end,
               600, "the cross-fade to " .. name .. " ended")
end
local function new_player(name, shot)
    press("ChangePlayerPopupLayer", "ChangePlayerPopupNew")
    wait_until(function() local popup_name, placed = popup() return popup_name == "NewPlayerPopup" and placed,
               popup_name end, 300, "the new player's name popup")
    type(name)
    wait(18, "the typed name shown before the name popup's picture")
    screenshot(shot)
    key("Return")
end

enter_from_load_screen()
wait_until(function() local name, placed = popup() return name == "NewPlayerNamePopup" and placed, name end,
           600, "the name question")
type("Player")
key("Return")
wait_until(function() return player() == "Player", player() end, 300, "the first player named")

open_chooser()
screenshot("shots/chooser.png")
new_player("Maren", "shots/new-name.png")
wait_until(function() return player() == "Maren", player() end, 600, "the cross-fade to Maren")
screenshot("shots/crossfade.png")
crossfade_to("Maren")
expect_eq(table.concat(players(), ","), "Maren,Player", "the players after Maren")

-- The first player chosen again, Ok.
open_chooser()
screenshot("shots/chooser-two.png")
row(row_of("Player"))
wait(24, "the row chosen before the Ok button")
press("ChangePlayerPopupLayer", "ChangePlayerPopupOk")
crossfade_to("Player")

open_chooser()
new_player("Tomas", "shots/new-name-2.png")
crossfade_to("Tomas")

-- Maren renamed Marina; she keeps her row, and is deleted from there.
open_chooser()
screenshot("shots/chooser-three.png")
local maren = row_of("Maren")
row(maren)
wait(24, "the row chosen before the Rename button")
press("ChangePlayerPopupLayer", "ChangePlayerPopupRename")
wait_popup("RenamePlayerPopup", 300)
for _ = 1, 6 do key("BackSpace") end
type("Marina")
wait(12, "the new name shown before the rename popup's picture")
screenshot("shots/rename.png")
key("Return")
wait_until(function() return row_of("Marina") == maren, table.concat(players(), ",") end, 300,
           "Maren renamed Marina in her row")
wait(60, "a second of the renamed row before its picture")
screenshot("shots/renamed.png")
row(maren)
wait(24, "the row chosen before the Delete button")
press("ChangePlayerPopupLayer", "ChangePlayerPopupDelete")
wait(60, "the delete question's opening before its picture")
screenshot("shots/delete-question.png")
key("Return")
wait_until(function() return #players() == 2, table.concat(players(), ",") end, 300, "Marina deleted")
expect_eq(table.concat(players(), ","), "Player,Tomas", "the players left")
wait(60, "a second of the rows left before their picture")
screenshot("shots/deleted.png")
key("Escape")
wait_until(function() return not popup() end, 300, "the chooser closed")
wait(60, "a second of the main menu after the chooser before its picture")
screenshot("shots/closed.png")
expect(not logged("Lua error"), "a script failed: " .. tostring((logged("Lua error"))))
expect_game_end(600)
key("alt+F4")
wait(600, "the game ending on Alt+F4")
