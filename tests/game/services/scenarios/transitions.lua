-- frames: 9000
-- The screen transitions of the demo data: from the tank screen to the toolkit menu and its extras
-- button, the reef cut scene plays and the extras screen comes in under its last picture fading
-- out; the closing movie, ended with a key, fades out before its layer goes; the extras screen's
-- back button returns to the tank through black. Pictures mid-way through each transition and after it, each against its
-- reference, every fourth pixel: with the fixed step a transition's frame is the same frame each
-- run. The extras screen is unlike itself under the fading cut scene and itself again after the
-- closing movie, the tank darker while it comes back from black than after; no ERROR line on the
-- way. Points are the window's pixels, rows from the top.
local function shot_against(name)
    return expect_shot(name, "transitions-" .. name .. ".png")
end
local function shows(layer)
    return function() return on_screen(layer), table.concat(layers(), ",") end
end
local function gone(layer)
    return function() return not on_screen(layer), table.concat(layers(), ",") end
end

start_new_player()
wait_popup_closed("NewPlayerNamePopup")
wait(60, "a second of the new player's tank before the toolkit menu")

-- The toolkit menu's extras button: the reef cut scene plays over the menu, its two scenes one
-- after the other (3.5 s and 3 s); at its end the layers are swapped at once and its last picture
-- fades out over the extras screen in one second.
press("TankLayer", "toMenu")
wait_until(shows("DemoMenu"), 300, "the toolkit menu")
wait(30, "the toolkit menu's half second before its extras button")
press("DemoMenu", "extras")
wait_until(shows("MoviePlayer"), 60, "the cut scene over the toolkit menu")
expect(on_screen("DemoMenu"), "the toolkit menu under the cut scene")
expect(not on_screen("ExtrasLayer"), "no extras screen before the cut scene has played")
-- Frames of the fixed step from the press: the fish half-way through the first scene, the chest
-- and the returning fish in the second.
wait(120, "two seconds from the press: the fish half-way through the dive")
shot_against("cut-scene-dive")
wait(180, "three seconds more: the chest and the returning fish of the treasure")
shot_against("cut-scene-treasure")
wait_until(shows("ExtrasLayer"), 200, "the extras screen after the cut scene")
expect(on_screen("MoviePlayer"), "the cut scene's last picture over the extras screen")
expect(not on_screen("DemoMenu"), "the toolkit menu gone under the fading cut scene")
wait(18, "the third of a second of the cut scene's last picture fading over the extras screen")
local fading_in = shot_against("extras-fading-in")
wait_until(gone("MoviePlayer"), 90, "the movie faded out over the extras screen")
expect(on_screen("ExtrasLayer"), "the extras screen after the fade")
wait(30, "half a second of the extras screen after the fade before the picture")
local extras = shot_against("extras")
-- The cut scene's last picture (the chest on the sand) still stood over the extras screen, faded with
-- its layer (about 0.08 of the picture differs).
local under_movie = shots_differ(fading_in, extras)
expect(under_movie >= 0.07, "no cut scene over the extras screen while it came in (difference " .. under_movie .. ")")

-- The closing movie, ended with a key: it fades out in half a second while the transparent block
-- holds the input off, and its layer goes.
press("ExtrasLayer", "ExtrasMovie")
wait_until(shows("EndMoviePlayer"), 60, "the closing movie")
wait(90, "a second and a half of the closing movie before the picture")
shot_against("movie")
key("Space")
wait_until(shows("Cross"), 30, "the input held off while the movie fades")
expect(on_screen("EndMoviePlayer"), "the closing movie fading, not gone at once")
wait(12, "the fifth of a second of the closing movie's fade before the picture")
shot_against("movie-fading")
wait_until(gone("EndMoviePlayer"), 60, "the closing movie faded out")
wait_until(gone("Cross"), 60, "the input let through again")
wait(30, "half a second of the extras screen after the movie before the picture")
local after_movie = shots_differ(shot_against("extras-after-movie"), extras)
-- The screen's fish and bubbles move: a few per cent of difference are its own life.
expect(after_movie < 0.08, "the extras screen is not itself again after the closing movie (difference " ..
       after_movie .. ")")

-- The back button: half a second to black, the tank screen swapped in, half a second back.
press("ExtrasLayer", "ExtrasBack")
wait_until(shows("Cross"), 30, "the way to black")
expect(on_screen("ExtrasLayer"), "the extras screen while it goes to black")
wait_until(shows("TankLayer"), 60, "the tank screen swapped in")
expect(not on_screen("ExtrasLayer"), "the extras screen gone at the swap")
expect(on_screen("Cross"), "the black over the tank screen swapped in")
wait(6, "six frames of the tank coming back from black before the picture")
local _, _, _, dark = mean_colour(shot_against("tank-from-black"), 0, 0, 1024, 768)
wait_until(gone("Cross"), 60, "the tank back from black")
wait_tank_settled(600)
wait(60, "a second of the settled tank before the picture")
local _, _, _, light = mean_colour(shot_against("tank"), 0, 0, 1024, 768)
expect(dark < light, "the tank screen was not darker while it came back from black (" .. dark .. " against " ..
       light .. ")")
expect_no_errors()
key_ends_game()
