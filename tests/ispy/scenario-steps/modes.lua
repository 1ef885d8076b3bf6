-- The demo's hidden-object levels in a row as a player meets them from the tank, each in the mode
-- the level scripts give it (the scenarios beside say from which level number and how many; a
-- scenario's setup.cmake puts the player there with ../scenario-steps/round-player.cmake): the
-- normal first level with its tutorial's welcome and idle hint, the gold rush in the treasure
-- vault, the garden with the shell tutorial (a click takes the shell to the money panel), the
-- silhouettes, the wreck with its hint button (the hint's flight shot until it lands), the dark
-- and the diver (three things named a turn, a find ends the turn). Each level: its start popup
-- closed by a click (special modes), every item clicked once when the panel names it, the
-- statistics screen counted up and closed, the reward's coins booked in the tank. The gallery's
-- pictures of a level (its start popup, its play, its results) are taken at those moments and
-- compared with docs/gallery/. The game computes the wreck's complexity file at the start (into the
-- user folder: the scenarios' checks see that the data's copy keeps its bytes); the log holds no
-- error, each level paid what its statistics screen counted up to; the garden's shell tutorial
-- glints where the game put its arrow; on the wreck the hint's trail shows over the scene, the
-- lantern swings with its shadow and weed, the things asked for by their other names are struck
-- out under those names and a found lantern or bottle takes its weed with it.
--   first: the player's level number at the start; levels: how many to play; money: the player's
--   money once in the tank (a reward the profile still owed is kept at the start); pictures: the
--   first word of the names of the references beside the scenario.
local first, levels, money_at_start, pictures = ...
local gallery = assert(loadfile(scenario_file("../../game/services/scenario-steps/gallery.lua")))("../../../docs/gallery/")

-- The levels of the round by the player's level number: the level's id where the round fixes it,
-- its mode (0 normal, 2 gold rush, 3 diver, 4 silhouettes, 5 dark) and the gallery's pictures of
-- its start popup, its play and its results.
local ROUND = {
    [0] = { id = "Level_Harbour", mode = 0 },
    [1] = { id = "Level_Treasure", mode = 2, popup = "37-gold-rush-popup", playing = "38-gold-rush",
            results = "39-gold-rush-results" },
    [2] = { id = "Level_Garden", mode = 0, playing = "40-bonus-garden", results = "41-bonus-garden-results" },
    [3] = { mode = 4, popup = "42-silhouette-popup", playing = "43-silhouette", results = "44-silhouette-results" },
    [4] = { id = "Level_Wreck", mode = 0, playing = "45-wreck", results = "46-wreck-results" },
    [5] = { mode = 5, popup = "47-dark-popup", playing = "48-dark", results = "49-dark-results" },
    [6] = { mode = 3, popup = "50-diver-popup", playing = "51-diver", results = "52-diver-results" },
}

start_new_player()
expect_eq(player_int("AbsoluteLevelNumber"), first, "the levels behind the player")
expect_eq(money(), money_at_start, "the player's money in the tank")
-- A reward the profile still owed is kept as the game starts; then the wreck's complexity file is
-- computed.
local line = 0
if money_at_start > 500 then
    local due = money_at_start - 500
    line = expect_logged_in_order({"ISpy: the level's reward of " .. due .. " coins and 0 shells is kept (the game starts), money now " .. money_at_start})
end
line = expect_logged_in_order({"CalcObjectComplexes file: ISpy/Levels/wreck.xml"}, line)
expect(not logged("CalcObjectComplexes: "), "the complexity file was not computed")

local function hint()
    return ispy_hint() or {}
end

for n = first, first + levels - 1 do
    local money_before = money()
    local shot = "shots/level" .. n .. "-"
    -- From the tank through the toolkit menu into the next level.
    local level = gallery.enter_level("level " .. n)
    local level_line = expect_logged_in_order({"Level: " .. level.level}, line)
    log("level " .. n .. " is " .. level.level .. " in mode " .. level.mode)
    local expected = ROUND[n % 7]
    if expected.id then expect_eq(level.level, expected.id, "level " .. n) end
    expect_eq(level.mode, expected.mode, "level " .. n .. "'s mode")
    wait(120, "the level's opening (its fade, the first tutorial board or start popup) before the start picture")
    screenshot(shot .. "start.png")
    if n == 0 then
        -- The tutorial's welcome; ten seconds without a find bring the idle hint (step 1 or 12, by
        -- the side of the item it points at).
        wait_until(function() return tutorial_step() == 0, tutorial_step() end, 1200, "the tutorial's welcome")
        hide_tutorial_step()
        wait_until(function() return tutorial_step() == 1 or tutorial_step() == 12, tutorial_step() end, 5400, "the idle hint")
        wait(60, "the idle hint's board in place before its picture")
        screenshot(shot .. "idle-hint.png")
    elseif n == 2 then
        -- The shell tutorial points at a shell (step 7 or 13); a click takes it to the money panel's slot.
        wait_until(function() return tutorial_step() == 7 or tutorial_step() == 13, tutorial_step() end, 1200, "the shell tutorial")
        local shell = tutorial_step()
        wait(150, "the shell tutorial's arrow and glints before the picture")
        screenshot(shot .. "bonus-and-shell.png")
        click(512, 468) -- the shell's place in the level
        wait_until(function() return tutorial_step() == -1, tutorial_step() end, 600, "shell tutorial step " .. shell .. " hidden")
        wait(90, "the shell's flight to the money panel before the picture")
        screenshot(shot .. "shell-taken.png")
        -- Then a note on what shells buy.
        wait_until(function() return tutorial_step() == 16, tutorial_step() end, 300, "the note on shells")
        -- The tutorial's glints run where the game put its arrow, not at the layer file's (0, 0).
        expect_logged_in_order({"ISpy tutorial: effect arrow shows at"}, level_line)
        expect(not logged("ISpy tutorial: effect arrow shows at 0, 0", level_line), "the shell tutorial's glints stayed at 0, 0")
    elseif expected.mode ~= 0 then
        -- The start popup of a special mode: a click closes it and the timer starts.
        wait_until(function() return (ispy_play() or {}).start_popup end, 600, "the start popup of mode " .. level.mode)
        wait(60, "the start popup in place before its picture")
        screenshot(shot .. "popup.png")
        if expected.popup then gallery.picture(expected.popup) end
        click(512, 384) -- the start popup closes at a press anywhere
        wait_until(function() return not (ispy_play() or {}).start_popup end, 300, "the start popup closed by a click")
        wait(120, "the start popup's closing and the clock's first two seconds before the play")
        if expected.mode == 2 then
            -- The gold rush's clock comes with a note of its own.
            wait_until(function() return tutorial_step() ~= -1, tutorial_step() end, 300, "the note on the gold rush's clock")
        end
    end
    -- A tutorial step showing is hidden, and its fade runs out before the pictures of the play.
    if tutorial_step() ~= -1 then
        hide_tutorial_step()
        wait(60, "the tutorial step's fade run out before the pictures of the play")
    end
    expect_shot("level" .. n .. "-playing", pictures .. "-level" .. n .. "-playing.png")
    if n == 2 then
        -- The garden's group is named on the item panel like its other items: the sea stars by
        -- their counted name.
        local named = {}
        for _, item in ipairs(ispy_items()) do
            if item.asked and item.text then
                expect(item.text ~= "", item.id .. " is asked for without a name on the panel")
                named[#named + 1] = item.text
            end
        end
        local texts = table.concat(named, ", ")
        expect(texts:find("Sea Stars", 1, true), "the group on the panel: " .. texts)
        expect_picture(crop_picture("shots/level2-playing.png", "shots/level2-item-panel.png", 250, 680, 560, 88),
                       pictures .. "-garden-item-panel.png")
    end
    if expected.playing then gallery.picture(expected.playing) end
    if n % 7 == 4 then
        -- The hint button: the hint starts its flight from it to a thing the level offers. Shots of
        -- its flight every ten frames (five at least) until it has landed, and one just before the
        -- press, show its trail over the scene.
        wait_until(function() return hint().ready and tutorial_step() == -1, tutorial_step() end, 3600, "the hint button ready")
        screenshot(shot .. "before-hint.png")
        press("ISpyLayer", "TimedHintButton")
        wait_until(function() return hint().flying end, 30, "the hint sent off by the press")
        screenshot(shot .. "hint.png")
        local k = 0
        repeat
            wait(10, "ten frames of the hint's flight between two pictures")
            k = k + 1
            screenshot(shot .. "hint-" .. k .. ".png")
            expect(k <= 80, "the hint still flies after " .. k * 10 .. " frames")
        until k >= 5 and not hint().flying
        wait_until(function() return not hint().flying end, 600, "the hint landed")
        wait(30, "the landed hint's sparkle before its picture")
        screenshot(shot .. "hint-landed.png")
        -- The hint's trail: its aqua-white sparkles over the scene (above the bottom panel) in one of
        -- the pictures taken while it flies, where the picture before the press had none.
        local trail = 0
        for j = 0, k do
            local flight = shot .. (j == 0 and "hint" or "hint-" .. j) .. ".png"
            trail = math.max(trail, new_pixels(shot .. "before-hint.png", flight, 0, 0, 1024, 650, 0, 0.9, 0.96))
        end
        log("hint trail pixels: " .. trail)
        expect(trail >= 40, "no hint trail over the scene while the hint flies (at most " .. trail .. " pixels)")
    end
    -- The shells the level offers are asked for beside its items; a found thing may leave the list.
    local things = math.max(level.items, #ispy_items())
    local finds = 0
    local panel_texts = {}
    while not ispy().statistics and ispy().found < ispy().items do
        hide_tutorial_step()
        local item
        wait_until(function()
            item = next_asked_item()
            return item ~= nil or ispy().statistics, ispy().found .. " of " .. ispy().items .. " found"
        end, 300, "an item named on the panel")
        if not item then break end
        panel_texts[item.id] = item.text
        click(item.x, item.y)
        -- A tutorial step that came up with the click holds it: hidden, the item is clicked again.
        wait_until(function() return item_found(item.id) or tutorial_step() ~= -1, tutorial_step() end, 60,
                   item.id .. " found by a click at " .. item.x .. ", " .. item.y)
        if not item_found(item.id) then
            hide_tutorial_step()
            click(item.x, item.y)
            wait_until(function() return item_found(item.id) end, 60, item.id .. " found after the tutorial step")
        end
        if level.mode == 3 then
            -- The diver names three things a turn, and a find ends the turn.
            wait_until(function()
                local s = ispy()
                return s.statistics or s.found == s.items or not item_asked(item.id)
            end, 600, "the diver's next turn after " .. item.id)
        end
        finds = finds + 1
        expect(finds <= things, "more finds than things to find on " .. level.level)
        wait(20, "a third of a second between two finds")
    end
    log(finds .. " finds on level " .. n)
    screenshot(shot .. "played.png")
    wait_until(function() return ispy().statistics end, 1200, "the statistics screen")
    wait_until(function() return ispy().counted end, 5400, "the statistics counted up")
    local total = ispy().total
    expect(total > 0, level.level .. " paid nothing")
    expect_logged_in_order({"ISpy statistics: counted up to " .. total}, level_line)
    wait(90, "the counted-up lines and the plate settled before the picture")
    expect_shot("level" .. n .. "-statistics", pictures .. "-level" .. n .. "-statistics.png")
    if expected.results then gallery.picture(expected.results) end
    click(512, 384) -- the statistics screen closes at a click anywhere
    wait_until(function() local s = ispy() return not s or not s.statistics or s.closing end, 600,
               "the statistics screen closed")
    wait_until(function() return money() == money_before + total, money() end, 3600, "the reward booked")
    local paid = expect_logged_in_order({"ISpy: the level paid " .. total .. " in coins"}, level_line)
    if n % 7 == 2 then
        local shell = logged("ISpy found: Shell_", level_line)
        expect(shell and shell < paid, "no shell found on the garden before its payment")
    end
    if level.level == "Level_Wreck" then
        -- From the end of the level before (the other names are chosen before the level's name is
        -- logged) to the wreck's payment: the lantern swings with its shadow and weed, two things
        -- go by their other names and are struck out under them, and a found lantern or bottle
        -- takes its weed out of the scene.
        local swing = logged("ISpy: Level_Wreck_Lantern swings with its 2 attached objects", line)
        expect(swing and swing < paid, "the wreck's lantern did not swing with its shadow and weed")
        local others = logged_count("is asked for by its other name ", line) - logged_count("is asked for by its other name ", paid)
        expect_eq(others, 2, "the wreck's things asked for by their other names")
        for id, text in pairs(panel_texts) do
            if logged("ISpy: " .. id .. " is asked for by its other name ", line) then
                expect(logged("ISpy: " .. id .. " is asked for by its other name " .. text, line),
                       id .. " is asked for by another name than the panel's \"" .. text .. "\"")
                expect(logged("ISpy: the name " .. text .. " is struck out", line),
                       "the other name \"" .. text .. "\" was not struck out")
                log("the wreck asked for \"" .. text .. "\" and struck it out")
            end
        end
        for _, thing in ipairs({"Lantern", "Bottle"}) do
            if panel_texts["Level_Wreck_" .. thing] then
                expect(logged("ISpy: Level_Wreck_" .. thing .. " takes its 1 overlays with it", line),
                       "the found " .. thing .. " left its weed in the scene")
            end
        end
    end
    line = paid
    wait_tank_settled()
    wait(30, "half a second of the settled tank before its picture")
    screenshot(shot .. "tank.png")
end
-- The data folder stays as shipped: the complexity the game computed for the wreck is kept in the
-- player's user folder, and the data's own file keeps its bytes.
local complex = "ISpy/Levels/complex/wreck_complex.xml"
local shipped_file = io.open(scenario_file("../../../data/" .. complex), "rb")
if shipped_file then
    local shipped = shipped_file:read("*a")
    shipped_file:close()
    local played = data_file(complex)
    expect(played == nil or played == shipped, "the run wrote over the data's " .. complex)
end
expect(user_file(complex), "no computed complexity file in the user folder")
expect_no_logged_errors()
pass()
