-- Steps that scenarios share, defined in every scenario's environment before it starts
-- (ScenarioEndToEnd.cmake gives the runner this file with -scenario-kit=). A failure inside a step
-- names the scenario's line that called it, then the step's own line.

-- A new profile's way into its tank: the splashes clicked away, the load screen's click, the name
-- question answered with `name` ("Player" unless given) and Return, the tank settled.
function start_new_player(name)
    enter_from_load_screen()
    wait_until(function() local shown, placed = popup() return shown == "NewPlayerNamePopup" and placed, shown end,
               600, "the name question")
    type(name or "Player")
    key("Return")
    wait_tank_settled()
end

-- Each splash clicked away once it shows, as a player who has seen them does: the load screen
-- comes about 400 frames sooner.
function skip_splashes()
    while true do
        wait_until(function() return splash() == "showing" or splash() == "none", splash() end, 120,
                   "the next splash showing")
        if splash() == "none" then return end
        click(512, 384)
        wait_until(function() return splash() ~= "showing", splash() end, 2, "the splash sent away by the click")
    end
end

-- The splashes clicked away, then until the load screen waits for its click.
function wait_load_screen()
    skip_splashes()
    wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
end

-- The load screen's click once it waits for it, after the splashes clicked away: the game's start
-- from the saved profile (or the name question for a new one).
function enter_from_load_screen()
    wait_load_screen()
    click(512, 384)
end

-- Until the tank screen shows the tank with its panels settled (600 frames unless given).
function wait_tank_settled(limit)
    wait_until(function() local r, settled = regime() return r == "Tank" and settled, r end, limit or 600,
               "the tank settled")
end

-- The showcase menu's extras button (test data: tests/app/showcase), then until the extras screen
-- takes input: the reef cut scene (6.5 s) has played and its last picture has faded out over the
-- screen (1 s).
function open_extras_from_menu()
    press("DemoMenu", "extras")
    wait_until(function() return top_layer() == "ExtrasLayer" and not on_screen("MoviePlayer"), top_layer() end, 600,
               "the extras screen")
end

-- Until the tank's coins lie still for ten frames (900 unless given); returns their places.
function wait_coins_still(limit)
    local last, still = "", 0
    wait_until(function()
        local places = {}
        for _, coin in ipairs(coins()) do places[#places + 1] = coin.x .. "," .. coin.y end
        local now = table.concat(places, " ")
        still = now == last and still + 1 or 0
        last = now
        return still >= 10, now
    end, limit or 900, "the coins lying still")
    return last
end

-- Clicks every coin of the tank that lies where no panel's button covers it, after a move and
-- `hover` frames when given; fails when none could be clicked. Returns how many it clicked.
function click_coins(hover)
    local clicked, places = 0, {}
    for _, coin in ipairs(coins()) do
        places[#places + 1] = coin.x .. "," .. coin.y
        if coin.x > 20 and coin.x < 840 and coin.y > 100 and coin.y < 650 then
            if hover then
                move(coin.x, coin.y)
                wait(hover, "the pointer resting on the coin")
            end
            click(coin.x, coin.y)
            clicked = clicked + 1
        end
    end
    expect(clicked > 0, "no coin lies where the pointer reaches it: " .. table.concat(places, " "))
    return clicked
end

-- Until the popup `name` is open at its full size (900 frames unless given).
function wait_popup(name, limit)
    wait_until(function() local shown, placed = popup() return shown == name and placed, shown end, limit or 900,
               "the popup " .. name .. " in place")
end

-- Until the popup `name` is no longer open (600 frames unless given).
function wait_popup_closed(name, limit)
    wait_until(function() return popup() ~= name, popup() end, limit or 600, "the popup " .. name .. " closed")
end

-- Until the tank screen's regime is `name` with its panels settled (900 frames unless given).
function wait_regime(name, limit)
    wait_until(function() local r, settled = regime() return r == name and settled, r end, limit or 900,
               name .. " settled")
end

-- A screenshot shots/<name>.png, and every fourth pixel of it (shots/<name>-small.png) against the
-- reference beside the scenario.
function expect_shot(name, reference)
    local shot = screenshot("shots/" .. name .. ".png")
    expect_picture(crop_picture(shot, "shots/" .. name .. "-small.png", 0, 0, 1024, 768, 4), reference)
    return shot
end

-- The hidden-object screen's tutorial step showing (-1 for none).
function tutorial_step()
    local s = ispy()
    return s and s.tutorial_step or -1
end

-- Hides the tutorial step showing (`shown` unless given: the one showing now; nothing when none
-- shows): a step ignores the click that would hide it for its first two seconds.
function hide_tutorial_step(shown)
    shown = shown or tutorial_step()
    if shown == -1 then return end
    wait(150, "the step's first two seconds, in which it ignores a click")
    click(512, 518)
    wait_until(function() return tutorial_step() == -1, tutorial_step() end, 60, "tutorial step " .. shown .. " hidden")
end

-- The first item of the level that the panel names and that is not found yet, or nil.
function next_asked_item()
    for _, item in ipairs(ispy_items()) do
        if item.asked and not item.found then return item end
    end
end

-- Whether the level's item `id` is found; whether the panel names it now.
function item_found(id)
    for _, now in ipairs(ispy_items()) do
        if now.id == id then return now.found end
    end
    return false
end
function item_asked(id)
    for _, now in ipairs(ispy_items()) do
        if now.id == id then return now.asked end
    end
    return false
end

-- The run's log, where the log is what is tested.
-- Where the log is what is tested: each text in a line of this run's log past the line of the one
-- before it (past line `after`, 0 unless given), in this order. Fails naming the first text missing
-- in its place; returns the line of the last.
function expect_logged_in_order(texts, after)
    local line = after or 0
    for _, text in ipairs(texts) do
        local at = logged(text, line)
        expect(at, "the log lacks \"" .. text .. "\" past its line " .. line)
        line = at
    end
    return line
end

-- How many lines of this run's log past line `after` (0 unless given) hold the text.
function logged_count(text, after)
    local _, count = logged(text, after)
    return count or 0
end

-- No line of this run's log past line `after` (0 unless given) logged as an error.
function expect_no_logged_errors(after)
    local count, first = logged_errors(after)
    expect(count == 0, count .. " lines of the log are errors, the first: " .. tostring(first))
end

-- No Lua error in the run's log so far, and no ERROR line that holds one of `parts` (the names the
-- error lines of the parts of the game a scenario went through start with or hold).
function expect_no_error_of(parts)
    local lua = logged("Lua error")
    expect(not lua, "a Lua error on line " .. tostring(lua) .. " of the log")
    for _, part in ipairs(parts or {}) do
        local line = logged_error(part)
        expect(not line, "an ERROR line of " .. part .. " on line " .. tostring(line) .. " of the log")
    end
end

-- No line of the run's log so far names missing or doubled data or a Lua error, and none is an ERROR
-- or FATAL line: what a whole session through the demo's screens must leave.
function expect_no_missing_data()
    for _, kind in ipairs({ "not found", "no text", "is not in the popup file", "already loaded", "no fish species",
                            "Lua error" }) do
        expect(not logged(kind), "the log names missing or doubled data (\"" .. kind .. "\") at line " ..
               tostring((logged(kind))))
    end
    expect_no_errors()
end

-- Fails when the run has logged an ERROR or FATAL line so far (with `subject`, a Lua pattern, only
-- one whose text matches it counts), naming the lines.
function expect_no_errors(subject)
    local found = {}
    for _, line in ipairs(error_lines()) do
        if not subject or line:find(subject) then found[#found + 1] = line end
    end
    expect(#found == 0, "the log has ERROR lines: " .. table.concat(found, " | "))
end

-- Lets frames pass until `frames` have gone since the frame `start` (as frame() told it), none when
-- they have: a wait_until that took part of a fixed wait before a picture keeps the picture's frame.
function wait_since(start, frames)
    local left = start + frames - frame()
    if left > 0 then wait(left, "the rest of a fixed wait before a picture") end
end

-- ---- next start ----
-- A value the first start hands to its next start (`<name>.then/then.lua`): a file in the first
-- start's own output folder (`output_folder()`), the only place the two runs share beside the save;
-- a next start's folder is `then/` inside the first's.
function tell_next_start(name, value)
    local folder = output_folder()
    expect(folder, "no output folder to leave \"" .. name .. "\" for the next start in")
    local file = assert(io.open(folder .. "/" .. name .. ".txt", "w"))
    file:write(tostring(value))
    file:close()
end

-- What the first start told with tell_next_start(name, value), as text (nil when it told nothing).
function told_by_first_start(name)
    local folder = output_folder()
    local file = folder and io.open(folder .. "/../" .. name .. ".txt", "r")
    expect(file, "the first start told nothing of \"" .. name .. "\"")
    local text = file:read("*a")
    file:close()
    return text
end

-- In a next start: the money the first start told ("money") is what the save on disk holds and
-- what the game loaded.
function expect_money_as_told()
    local told = tonumber(told_by_first_start("money"))
    local saved = saved_game()
    expect(saved, "no save of the player on disk")
    expect_eq(saved.money, told, "the money of the save written at the first start's exit")
    expect_eq(money(), told, "the money the next start loaded")
end
-- ---- end of next start ----

-- ---- files a run leaves ----
-- The text of a file of this run's own output folder (what a stand-in program the game started
-- wrote there, as the opener of links), or nil without one.
function output_file(name)
    local folder = output_folder()
    local file = folder and io.open(folder .. "/" .. name, "r")
    if not file then return nil end
    local text = file:read("*a")
    file:close()
    return text
end

-- Until the output folder's file holds exactly `text` (a program the game started writes it while
-- the game runs on); 300 frames unless given.
function wait_output_file(name, text, limit, what)
    wait_until(function() local shown = output_file(name) return shown == text, tostring(shown) end, limit or 300,
               what or ("\"" .. name .. "\" holding \"" .. text .. "\""))
end

-- In a start that reads what the start before it left: until the game's user folder can be read
-- (its data exists, from the splashes on; 600 frames unless given).
function wait_user_folder(limit)
    wait_until(function() return user_file("GameInfo.xml") ~= nil end, limit or 600, "the save in the user folder")
end

-- The type and the text of the value `name` the save on disk (GameInfo.xml) holds, or nil without it.
function saved_value(name)
    local saved = user_file("GameInfo.xml")
    if not saved then return nil end
    return saved:match("name=\"" .. name:gsub("%p", "%%%0") .. "\" type=\"([a-z]+)\" value=\"([^\"]*)\"")
end

-- The save on disk holds the exit time the game writes at its shutdown: a double in whole seconds,
-- `seconds` (the clock of the start that wrote it).
function expect_saved_exit_time(seconds)
    wait_user_folder()
    local kind, value = saved_value("ExitTimeInSeconds")
    expect(kind, "the save has no exit time:\n" .. tostring(user_file("GameInfo.xml")))
    expect_eq(kind, "double", "the type of the save's exit time")
    expect_eq(value, seconds, "the save's exit time (the clock in whole seconds)")
end
-- ---- end of files a run leaves ----

-- ---- presses ----
-- The pointer resting on a widget's (or game control's) centre for `frames` frames (its hover
-- look, its tooltip), then a press there: a hand that rests on a button before it presses it.
function hover_press(layer, name, frames)
    local x, y, shown = widget(layer, name)
    expect(x and shown, "no " .. name .. " of " .. layer .. " to rest the pointer on")
    move(x, y)
    if frames > 0 then
        wait(frames, "the pointer resting on " .. name)
    end
    press(layer, name)
end

-- A double click on a widget's (or game control's) centre, where `press` would land: a move, then
-- two presses a frame apart.
function double_press(layer, name)
    local x, y, shown = widget(layer, name)
    expect(x and shown, "no " .. name .. " of " .. layer .. " to double-click")
    double_click(x, y)
end

-- The key (Alt+F4 unless given) ends the game, as a player quits it: the scenario passes once the
-- game has ended within `frames` frames (600 unless given), and fails past them.
function key_ends_game(name, frames)
    expect_game_end(frames or 600)
    key(name or "alt+F4")
    wait(frames or 600, "the game's end")
end
-- From the tank, the tank screen's menu button, then the showcase menu's hidden-object button half a
-- second after the menu came: the next hidden-object level starts loading. The showcase is test data
-- (tests/app/showcase: the scenario's <name>.data.cmake includes its showcase.cmake); a player takes
-- the tank screen's play button, whose panels slide away first.
function enter_hidden_object_from_tank()
    press("TankLayer", "toMenu")
    wait_until(function() return on_screen("DemoMenu") end, 300, "the showcase menu")
    wait(30, "half a second on the menu before its button is pressed")
    press("DemoMenu", "hiddenObject")
end
-- ---- end of presses ----
-- Until the control (a widget, a game control, a control a screen draws itself, as `press` names
-- them) takes a press, and no sooner than `frames` frames from now: a wait before a picture or a
-- press that names what it waits for and keeps the frame of what comes after it.
function wait_takes_press(layer, name, frames, what)
    local start = frame()
    wait_until(function() return select(3, widget(layer, name)) end, frames, what)
    wait_since(start, frames)
end
-- Each control of `rows` where a press finds it: a shown control's point is on it (widget_at names it
-- back), a point a player would take inside it names it too, and a hidden one answers "not shown".
-- Each row: the layer, the name pressed, the name widget_at answers (the name pressed unless given),
-- a point inside the control (window pixels, rows from the top; none: its own point only), or
-- hidden = true.
function expect_controls(rows)
    for _, row in ipairs(rows) do
        local layer, name = row[1], row[2]
        local answer = row.answer or name
        local x, y, shown = widget(layer, name)
        if row.hidden then
            expect(x == nil and shown == false, layer .. " " .. name .. " shown at " .. tostring(x) .. ", " ..
                   tostring(y) .. " (" .. tostring(shown) .. ")")
        else
            expect(shown, layer .. " " .. name .. " not shown (" .. tostring(shown) .. ")")
            if x then
                local at_layer, at_name = widget_at(x, y)
                expect(at_layer == layer and at_name == answer, layer .. " " .. name .. " at " .. x .. ", " .. y ..
                       " is " .. tostring(at_layer) .. " " .. tostring(at_name))
            end
            if row.inside then
                local at_layer, at_name = widget_at(row.inside[1], row.inside[2])
                expect(at_layer == layer and at_name == answer, layer .. " " .. name .. ": " .. row.inside[1] .. ", " ..
                       row.inside[2] .. " is " .. tostring(at_layer) .. " " .. tostring(at_name))
            end
        end
    end
end
