#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen, goes from the tank
# screen to the toolkit menu and opens the extras screen; opens the credits, turns the wheel
# there (the game's speed stays) and waits for their second page, closes them with a click; opens the concept art, turns to its second page and
# closes it (its pages turned by the arrows and by the wheel); opens the bonus levels, turns a page
# there and back, with the arrows and with the wheel, and presses the first level, which the
# program has no game for; asks for the cup, which a new player has not won; plays the closing movie
# and ends it with a key; opens the screensaver options, previews the tank, switches the
# screensaver on and keeps it with Enter, which this system cannot do; goes back to the tank with the extras screen's back button and quits with Alt+F4.
# The preview is shown a second time and ended by the wheel, which leaves the one tank's strip
# standing, and a third time, ended by a click.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when
# a step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=extras-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# Repeats the action (a click) every half second until the log shows the text, up to 20 s.
until_logged() {
    local text=$1
    shift
    for _ in $(seq 1 40); do
        "$@"
        grep -qF "$text" "$LOG" 2>/dev/null && return 0
        sleep 0.5
    done
    fail "the log never showed \"$text\""
}

# Turns the wheel one step (4 up, 5 down) over the middle of the screen and waits until the log
# holds the text once more than before.
wheel_until() {
    local button=$1 text=$2 before
    before=$(log_count "$text")
    move 512 400
    xdotool click "$button"
    for _ in $(seq 1 "$(polls 15)"); do
        [ "$(log_count "$text")" -gt "$before" ] && return 0
        sleep 0.1
    done
    fail "the wheel never brought \"$text\""
}

start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 0.5
click 132 300
wait_for "Extras: the extras screen shows"
sleep 1
shot "$shots/extras.png"
# The bubbles bob by 4 pixels: their middles are always on them.
click 220 390
wait_for "Extras: the credits show"
wait_for "Credits: page 1 of 3 starts"
sleep 2
shot "$shots/credits-1.png"
# The wheel is the developer's speed control there (Ctrl held, developer mode): a player's
# wheel, with Ctrl or without, leaves the speed as it is.
wheel_at 512 400 5 "Credits: the wheel (-1), game speed 1.0"
xdotool keydown ctrl
wheel_at 512 400 4 "Credits: the wheel (1), game speed 1.0"
xdotool keyup ctrl
wait_for "Credits: page 2 of 3 starts" 90
sleep 2
shot "$shots/credits-2.png"
click 512 600
wait_for "Extras: the credits closed"
sleep 0.5
click 510 430
wait_for "Extras: the concept art shows"
sleep 0.8
shot "$shots/concept-art-1.png"
click 960 74
wait_for "ConceptArt: page 2 of 3"
sleep 1
shot "$shots/concept-art-2.png"
click 64 74
wait_for "ConceptArt: page 1 of 3"
sleep 1
# The wheel turns the pages as well: up to the next, down to the one before.
wheel_until 4 "ConceptArt: page 2 of 3"
sleep 1
wheel_until 5 "ConceptArt: page 1 of 3"
sleep 1
# The first sketch opens in the viewer; its arrows answer once it has opened.
click 227 600
wait_for "ConceptArt: sketch 0 opens"
until_logged "ConceptArt: sketch 1 shows" click 960 384
sleep 0.5
shot "$shots/concept-art-viewer.png"
until_logged "ConceptArt: sketch 0 shows" click 64 384
click 512 57
sleep 1
click 974 724
wait_for "Extras: the concept art closed"
sleep 0.5
click 360 150
wait_for "Extras: the bonus levels show"
sleep 0.5
click 980 404
wait_for "Bonuses: page 2 of 3"
sleep 1.5
shot "$shots/bonuses-2.png"
click 44 404
wait_for "Bonuses: page 1 of 3"
sleep 1.5
wheel_until 4 "Bonuses: page 2 of 3"
sleep 1.5
wheel_until 5 "Bonuses: page 1 of 3"
sleep 1.5
click 176 584
wait_for "Bonuses: level 1 (bonus_st001) chosen"
wait_for "Bonuses: the bonus game for bonus_st001 is not part of this program"
click 64 64
wait_for "Extras: the bonus levels closed"
sleep 0.5
# The new player has won no cup: the extras screen says how to win one.
click 660 150
wait_for "Extras: no cup won yet"
sleep 0.5
shot "$shots/cup.png"
click 930 150
wait_for "Extras: the closing movie plays"
sleep 1.5
shot "$shots/movie.png"
key space
wait_for "Extras: the closing movie closed"
sleep 0.5
click 100 150
wait_for "Extras: the screensaver options show"
wait_for "Demo: popup on screen SSOptionsPopup"
sleep 0.8
shot "$shots/screensaver-options.png"
click 516 238
wait_for "Screensaver: preview of tank 0"
# Moves during the zoom-in do not close the view; on a loaded machine it lasts longer on the clock.
wait_for "Screensaver: the zoom-in has ended"
sleep 0.3
shot "$shots/screensaver-preview.png"
move 300 300
xdotool mousemove --window "$window" 700 600
wait_for "Screensaver: the preview closed"
sleep 0.8
# The strip of one tank has a slot to spare: the wheel over it leaves it standing. A second
# preview ends with the wheel.
wheel_at 400 368 5 "Screensaver options: the wheel (-1), the tanks from 0 of 1 (2 shown)"
click 516 238
wait_for_times "Screensaver: preview of tank 0" 2
wheel_at 512 384 5 "Screensaver: the wheel closes the view"
wait_for_times "Screensaver: the preview closed" 2
sleep 0.8
# A third one ends with a click (press and release in one go, both on the view).
click 516 238
wait_for_times "Screensaver: preview of tank 0" 3
move 512 384
xdotool click 1
wait_for_times "Screensaver: the preview closed" 3
sleep 0.8
click 316 518
wait_for "Screensaver options: OptionsEnableScreensaver is now true"
sleep 0.3
key Return
wait_for "Screensaver options: closed with Ok, screensaver false"
sleep 0.5
tank_shown=$(grep -oF "Demo: the tank screen shows" "$LOG" | wc -l)
click 800 390
wait_for "Extras: back to the tank"
# The tank comes back through a fade to black and says so when the fade has ended.
wait_for_times "Demo: the tank screen shows" $((tank_shown + 1))
sleep 0.5
quit_game
