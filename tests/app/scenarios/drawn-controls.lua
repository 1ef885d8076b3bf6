-- frames: 3000
-- press() and widget_at() on the controls that screens draw and hit-test themselves, on the demo
-- data: the main menu's welcome line and the player chooser's rows; the tank chooser's rows, its
-- hide button and the tank name's button that opens it; the background upgrade's buy board; the
-- store's tabs, close button, list arrows, categories, cells (by the item's id or "item" + its
-- place) and buy popup buttons; the options popup's buttons by their names in the popup file; the
-- concept art's close button, arrows, page dots and thumbnails, and the viewer's buttons; the
-- more-games page dots. Each shown
-- control's point is on it (widget_at names it back), a point a player would take inside it names it
-- too, and a hidden one answers "not shown". The player starts with 5000 coins at rank 3
-- (drawn-controls.data.cmake). Points are the window's pixels, rows from the top.

local function store_open(what)
    wait_until(function() return store() == "open", store() end, 600, what)
end
local function until_extras(part, test, what)
    wait_until(function()
        local screen = extras()[part]
        return screen ~= nil and test(screen), screen and tostring(screen.page) or "no " .. part
    end, 600, what)
end

start_new_player()

-- The player chooser, from the main menu's welcome line: its one row.
press("TankLayer", "mainMenu")
wait_until(function() local r, settled = regime() return r == "MainMenu" and settled, r end, 600, "the main menu")
expect_controls({{"TankLayer", "ChangePlayerPanel", inside = {512, 338}}, {"TankLayer", "changePlayer", answer = "ChangePlayerPanel"},
                 {"TankLayer", "tankName", hidden = true}})
press("TankLayer", "ChangePlayerPanel")
wait_until(function() local name, placed = popup() return name == "ChangePlayerPopup" and placed, name end, 300,
           "the player chooser")
expect_controls({{"ChangePlayerPopupLayer", "row0", inside = {442, 327}}, {"ChangePlayerPopupLayer", "Player", answer = "row0"}})
expect_eq(widget("ChangePlayerPopupLayer", "row1"), nil, "a second row of one player")
key("Escape")
wait_until(function() return popup() ~= "ChangePlayerPopup", popup() end, 600, "the player chooser closed")
press("TankLayer", "startTank")
wait_tank_settled()

-- The tank chooser, from the tank name's button: the first tank and the locked second.
expect_controls({{"TankLayer", "myTanksButton", inside = {305, 60}}})
press("TankLayer", "myTanksButton")
wait_until(function() local x, y, shown = widget("TankLayer", "row1") return shown end, 300, "the tank chooser's rows")
expect_controls({{"TankLayer", "row0", inside = {376, 140}}, {"TankLayer", "row1", inside = {376, 200}},
       {"TankLayer", "hideButton"}, {"TankLayer", "myTanksButton", hidden = true}})
press("TankLayer", "hideButton")
wait_until(function() local x, y, shown = widget("TankLayer", "myTanksButton") return shown end, 300,
           "the tank chooser closed")

-- The backgrounds list's first upgrade (its tutorial step clicked away first: a click anywhere)
-- opens the buy board.
press("TankLayer", "BackgroundsPanelButton")
wait_regime("Backgrounds")
wait(60, "the backgrounds list's arrival before its tutorial step is clicked away")
click(500, 268) -- the tutorial step: a click anywhere sends it away
wait(90, "the tutorial step gone before the upgrade's button")
hover_press("TankLayer", "WildWest_Dunes", 48)
wait_until(function() local x, y, shown = widget("BackgroundUpgradeBuyPopupLayer", "BuyBackgroundUpgradeNo") return shown end,
           300, "the upgrade's buy board open")
expect_controls({{"BackgroundUpgradeBuyPopupLayer", "BuyBackgroundUpgradeOk", inside = {552, 447}},
       {"BackgroundUpgradeBuyPopupLayer", "BuyBackgroundUpgradeNo", inside = {632, 447}}})
press("BackgroundUpgradeBuyPopupLayer", "BuyBackgroundUpgradeNo")
wait_until(function() return not on_screen("BackgroundUpgradeBuyPopupLayer") end, 300, "the buy board closed")
key("Escape")
wait_regime("Tank")

-- The store: the fish tab at its start.
press("TankLayer", "StorePanel")
store_open("the store open")
wait(60, "the cells' fade-in before their points are read")
expect_controls({{"TankLayer", "CloseStoreButton", inside = {994, 212}}, {"TankLayer", "bookmarkTank", inside = {162, 230}},
       {"TankLayer", "bookmarkBeauty", inside = {462, 230}}, {"TankLayer", "bookmarkBackground", inside = {762, 230}},
       {"TankLayer", "StoreListScrollRightButton"}, {"TankLayer", "StoreListScrollLeftButton", hidden = true},
       {"TankLayer", "0", inside = {182, 368}}, {"TankLayer", "item0", answer = "0"},
       {"TankLayer", "7", inside = {662, 518}}, {"TankLayer", "13", hidden = true}})
-- The first fish's buy popup: its buttons, the cells under it hidden.
press("TankLayer", "0")
wait_until(function() local x, y, shown = widget("TankLayer", "StoreBuyFishPopupBuy") return shown end, 120,
           "the fish's buy popup open")
expect_controls({{"TankLayer", "StoreBuyFishPopupBuy", inside = {572, 566}}, {"TankLayer", "StoreBuyFishPopupNo", inside = {637, 566}},
       {"TankLayer", "StoreBuyFishPopupRename"}, {"TankLayer", "0", hidden = true},
       {"TankLayer", "StoreListScrollRightButton", hidden = true}})
-- The popup opens with one sex chosen, its button inactive: the other one shows.
local male_x, _, male = widget("TankLayer", "StoreBuyFishPopupMale")
local female_x, _, female = widget("TankLayer", "StoreBuyFishPopupFemale")
expect(male ~= female, "both sex buttons " .. tostring(male))
press("TankLayer", "StoreBuyFishPopupNo")
wait_until(function() local x, y, shown = widget("TankLayer", "0") return shown end, 120, "the buy popup closed")
-- The decorations' tab: its categories and cells by the decoration's name.
press("TankLayer", "bookmarkBeauty")
wait_until(function() local x, y, shown = widget("TankLayer", "StoreCategoryWildWest") return shown end, 120,
           "the decorations' categories")
expect_controls({{"TankLayer", "StoreCategoryAll"}, {"TankLayer", "StoreCategoryWildWest"},
       {"TankLayer", "CatButton2", answer = "StoreCategoryFairyTale"},
       {"TankLayer", "Decor_Rock", inside = {182, 368}}, {"TankLayer", "item1", answer = "Decor_Shell"}})
-- Only the tab showing has cells to press.
expect_eq(widget("TankLayer", "0"), nil, "a fish's cell on the decorations' tab")
-- The backgrounds' and the aquariums' tabs.
press("TankLayer", "bookmarkBackground")
wait_until(function() local x, y, shown = widget("TankLayer", "DeepReef") return shown end, 120, "the backgrounds")
expect_controls({{"TankLayer", "DeepReef", inside = {189, 510}}, {"TankLayer", "WildWest", inside = {189, 360}}})
press("TankLayer", "bookmarkTank")
wait_until(function() local x, y, shown = widget("TankLayer", "2") return shown end, 120, "the aquariums")
expect_controls({{"TankLayer", "1", inside = {182, 368}}, {"TankLayer", "2", inside = {182, 518}}})
press("TankLayer", "CloseStoreButton")
wait_until(function() return store() == "closed", store() end, 600, "the store closed")
expect_controls({{"TankLayer", "CloseStoreButton", hidden = true}, {"TankLayer", "bookmarkFish", hidden = true}})

-- The options popup's buttons, by the popup's own names and the popup file's.
wait_tank_settled()
press("TankLayer", "toMenu")
wait_until(function() return on_screen("DemoMenu") end, 300, "the toolkit menu")
wait(30, "the toolkit menu's opening before its buttons take presses")
press("DemoMenu", "options")
wait_popup("OptionsPopup", 300)
expect_controls({{"OptionsPopupLayer", "OptionsPopupScreensaver", inside = {586, 504}},
       {"OptionsPopupLayer", "Screensaver", answer = "OptionsPopupScreensaver"},
       {"OptionsPopupLayer", "Credits", answer = "OptionsPopupCredits", inside = {694, 504}},
       {"OptionsPopupLayer", "Ok", answer = "OptionsPopupOk"}})
-- The toolkit menu under the popup gets no press: widget_at names none of its widgets.
for _, name in ipairs({"title", "options"}) do
    local x, y = widget("DemoMenu", name)
    expect(x, "no " .. name .. " of the toolkit menu")
    local at_layer, at_name = widget_at(x, y)
    expect(at_layer ~= "DemoMenu", "the toolkit menu's " .. name .. " under the options popup is named at " .. x ..
           ", " .. y .. ": " .. tostring(at_layer) .. " " .. tostring(at_name))
end
key("Escape")
wait_until(function() return not on_screen("OptionsPopupLayer") end, 300, "the options closed")

-- The concept art's pages and its viewer.
wait(30, "the toolkit menu back before its buttons take presses")
open_extras_from_menu()
press("ExtrasLayer", "ExtrasConceptArt")
until_extras("concept_art", function(art) return art.page == 1 and not art.moving end, "the concept art")
expect_controls({{"ConceptArtLayer", "ButtonClose", inside = {974, 44}}, {"ConceptArtLayer", "ButtonNext", inside = {960, 694}},
       {"ConceptArtLayer", "ButtonPrev", hidden = true}, {"ConceptArtLayer", "page2"},
       {"ConceptArtLayer", "sketch0", inside = {227, 168}}, {"ConceptArtLayer", "sketch5"},
       {"ConceptArtLayer", "sketch6", hidden = true}, {"ConceptArtLayer", "ButtonContents", hidden = true}})
press("ConceptArtLayer", "page2")
until_extras("concept_art", function(art) return art.page == 2 and not art.moving end, "the second page by its dot")
expect_controls({{"ConceptArtLayer", "ButtonPrev", inside = {64, 694}}, {"ConceptArtLayer", "sketch6", inside = {227, 168}},
       {"ConceptArtLayer", "sketch0", hidden = true}})
press("ConceptArtLayer", "sketch6")
until_extras("concept_art", function(art) return art.viewer == "open" end, "the viewer open")
expect_controls({{"ConceptArtLayer", "ButtonNext", inside = {960, 384}}, {"ConceptArtLayer", "ButtonPrev", inside = {64, 384}},
       {"ConceptArtLayer", "ButtonContents", inside = {512, 711}}, {"ConceptArtLayer", "page1", hidden = true},
       {"ConceptArtLayer", "sketch6", hidden = true}})
press("ConceptArtLayer", "ButtonContents")
until_extras("concept_art", function(art) return art.viewer == "pages" end, "the viewer closed to the pages")
press("ConceptArtLayer", "ButtonClose")
wait_until(function() return top_layer() == "ExtrasLayer" and not popup(), top_layer() end, 600, "the extras screen")

-- The more-games page dots: the page showing has none to press.
press("ExtrasLayer", "ExtrasMoreGames")
wait_until(function() return on_screen("MoreGamesLayer") end, 300, "the more games")
wait(60, "the first page's arrival before its dots")
expect_controls({{"MoreGamesLayer", "page2", inside = {497, 728}}, {"MoreGamesLayer", "page1", hidden = true}})
press("MoreGamesLayer", "page2")
wait_until(function() return widget_state("MoreGamesLayer", "MoreGamesWidget", "Page") == "2 of 2" end, 90,
           "the second page by its dot")
wait(90, "the second page's arrival before its dots")
expect_controls({{"MoreGamesLayer", "page1"}, {"MoreGamesLayer", "page2", hidden = true}})
pass()
