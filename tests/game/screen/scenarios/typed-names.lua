-- frames: 9000
-- In developer mode (typed-names.data.cmake) the keys typed into a name box are the name's text,
-- never the developer keys: "A8B9C8" typed as the new player's name and "T8989" as the tank's name
-- drop neither coins ("8") nor experience stars ("9"), and the names are what was typed. Once no
-- box takes text, "8" drops coins again. Points are the window's pixels, rows from the top.
local function nothing_dropped(what)
    wait(60, "a second for a dropped coin or star to show")
    expect_eq(#coins(), 0, "coins dropped while " .. what)
    expect_eq(#stars(), 0, "stars dropped while " .. what)
end

enter_from_load_screen()
wait_until(function() local shown, placed = popup() return shown == "NewPlayerNamePopup" and placed, shown end,
           600, "the name question")
type("A8B9C8")
nothing_dropped("the player's name was typed")
key("Return")
wait_tank_settled()
expect_eq(player(), "A8B9C8", "the player's name")
nothing_dropped("the tank settled")
local coins_shown = money()

press("TankLayer", "tankName")
wait_popup("RenameTankPopup")
for _ = 1, 12 do key("BackSpace") end
type("T8989")
nothing_dropped("the tank's name was typed")
key("Return")
wait_popup_closed("RenameTankPopup")
nothing_dropped("the tank was renamed")
expect_eq(money(), coins_shown, "the coins after the names")

-- No box takes text: "8" is the developer's coins.
type("8")
wait_until(function() return #coins() > 0, #coins() end, 120, "the coins the developer key drops")
key_ends_game()
