-- frames: 6000
-- press() and widget_at() on the controls that the popups and their screens draw and hit-test
-- themselves, on the demo data: the "New Achievement!" board over the tank; the trophies' two tabs;
-- the encyclopedia's grid cells (by the species' id or "cell" + their place, a locked one too) and
-- its fish page's buttons; the more-games screen's site button. Each shown control's point is on it
-- (widget_at names it back), a point a player would take inside it names it too, and a hidden one
-- (its screen moving, another page showing, an inactive tab, a layer over it) answers "not shown".
-- The developer keys are on and the coin achievement stands five coins short of its first stage
-- (drawn-controls-popups.data.cmake). Points are the window's pixels, rows from the top.
local function placed(name)
    wait_until(function() local shown, full = popup() return shown == name and full, shown end, 600, "the popup " .. name)
end
local function shown(layer, name)
    local _, _, is = widget(layer, name)
    return is
end
local function page()
    return widget_state("FishipediaPopupLayer", "FishipediaPopup", "Page")
end

start_new_player()
expect_eq(widget("TankLayer", "AchievementBoard"), nil, "the achievement board before any achievement")

-- The achievement board: a purse of coins (the developer's "8") reaches the coin achievement.
wait(30, "half a second of the tank before the developer key")
type("8")
wait_until(function() return #coins() > 0, #coins() end, 600, "the purse's coins")
wait_coins_still()
click_coins(3)
wait_until(function() return achievement_board() == "shown", achievement_board() end, 900, "the achievement board")
expect_controls({{"TankLayer", "AchievementBoard", hidden = true}})
wait_until(function() return shown("TankLayer", "AchievementBoard") end, 120, "the board's entrance over")
expect_controls({{"TankLayer", "AchievementBoard", inside = {830, 148}}})
press("TankLayer", "AchievementBoard")
expect_controls({{"TankLayer", "AchievementBoard", hidden = true}})
wait_until(function() return achievement_board() == "leaving", achievement_board() end, 120, "the board sent away")
wait_until(function() return achievement_board() ~= "leaving", achievement_board() end, 600, "the board gone")

-- The trophies' tabs: the achievements page's own tab is inactive; the statistics tab takes a
-- press, and then the achievements tab does. A board over the tank lies under the trophies.
wait_tank_settled()
press("TankLayer", "tankTrophies")
placed("TrophiesPopup")
-- The purse's coins reach the next stage too: its board stands under the trophies.
expect_eq(achievement_board(), "shown", "the next stage's board under the trophies")
expect_controls({{"TankLayer", "AchievementBoard", hidden = true}})
expect_controls({{"TrophiesPopupLayer", "Statistics", inside = {681, 91}},
                 {"TrophiesPopupLayer", "Achievements", hidden = true}})
press("TrophiesPopupLayer", "Statistics")
wait_until(function() return shown("TrophiesPopupLayer", "Achievements") end, 60, "the achievements tab active")
expect_controls({{"TrophiesPopupLayer", "Achievements", inside = {300, 91}},
                 {"TrophiesPopupLayer", "Statistics", hidden = true}})
key("Return")
wait_until(function() return popup() ~= "TrophiesPopup", popup() end, 300, "the trophies closed")
expect_eq(widget("TrophiesPopupLayer", "Statistics"), nil, "the statistics tab of the closed trophies")
wait_tank_settled()

-- The player at rank 2, with the experience of that rank.
set_player_int("Experience", 200)
set_player_int("Rank", 2)
-- The encyclopedia: the grid's cells while it stands open (the fourth locked at rank 2, whose
-- padlock shakes), the fish page's buttons hidden; then the page's buttons, the cells hidden.
press("TankLayer", "tankFishipedia")
expect_controls({{"FishipediaPopupLayer", "0", hidden = true}})
placed("FishipediaPopup")
expect_controls({{"FishipediaPopupLayer", "0", inside = {172, 340}}, {"FishipediaPopupLayer", "cell0", answer = "0"},
                 {"FishipediaPopupLayer", "2", inside = {468, 340}}, {"FishipediaPopupLayer", "cell3", answer = "3"},
                 {"FishipediaPopupLayer", "3", inside = {586, 340}},
                 {"FishipediaPopupLayer", "Right", hidden = true},
                 {"FishipediaPopupLayer", "FishipediaPopupBackToContent", hidden = true}})
press("FishipediaPopupLayer", "0")
wait_until(function() return page() == "fish 0" and shown("FishipediaPopupLayer", "Right"), page() end, 90,
           "the first fish's page standing")
expect_controls({{"FishipediaPopupLayer", "FishipediaPopupRight", inside = {928, 444}},
                 {"FishipediaPopupLayer", "Right", answer = "FishipediaPopupRight"},
                 {"FishipediaPopupLayer", "FishipediaPopupBackToContent", inside = {862, 194}},
                 {"FishipediaPopupLayer", "BackToContent", answer = "FishipediaPopupBackToContent"},
                 {"FishipediaPopupLayer", "Left", answer = "FishipediaPopupLeft"},
                 {"FishipediaPopupLayer", "ClearRotate", answer = "FishipediaPopupClearRotate"},
                 {"FishipediaPopupLayer", "0", hidden = true}, {"FishipediaPopupLayer", "cell1", hidden = true}})
-- The page's fish area takes a press before anything under it.
local at_layer, at_name = widget_at(652, 444)
expect(at_name == nil or at_name == "FishipediaPopup", "the fish area is " .. tostring(at_layer) .. " " .. tostring(at_name))
press("FishipediaPopupLayer", "Right")
expect_controls({{"FishipediaPopupLayer", "Right", hidden = true}})
wait_until(function() return page() == "fish 1" and shown("FishipediaPopupLayer", "Right"), page() end, 90,
           "the second fish's page standing")
press("FishipediaPopupLayer", "BackToContent")
wait_until(function() return page() == "grid" and shown("FishipediaPopupLayer", "1"), page() end, 90,
           "the grid's cells back")
expect_controls({{"FishipediaPopupLayer", "1", inside = {320, 340}}, {"FishipediaPopupLayer", "Left", hidden = true}})
key("Escape")
wait_until(function() return not on_screen("FishipediaPopupLayer") end, 600, "the encyclopedia closed")
expect_eq(widget("FishipediaPopupLayer", "0"), nil, "a cell of the closed encyclopedia")

-- The more-games screen's site button: shown while the page showing stands still.
wait_tank_settled()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
open_extras_from_menu()
expect_eq(widget("ExtrasLayer", "TryVorsk"), nil, "a site button on the extras screen")
press("ExtrasLayer", "ExtrasMoreGames")
wait_until(function() return shown("MoreGamesLayer", "TryVorsk") end, 300, "the more games' site button")
expect_controls({{"MoreGamesLayer", "TryVorsk", inside = {890, 724}}})
press("MoreGamesLayer", "page2")
expect_controls({{"MoreGamesLayer", "TryVorsk", hidden = true}})
wait_until(function() return shown("MoreGamesLayer", "TryVorsk") end, 300, "the second page standing")
expect_controls({{"MoreGamesLayer", "TryVorsk", inside = {890, 724}}})
pass()
