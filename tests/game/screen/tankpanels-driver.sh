#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data with the developer
# keys on: passes the load screen, drops a purse of coins into the tank with the "8" key, clicks
# over the floor until the coins are collected, opens the trophies from the button column and
# closes them with Enter, goes to the main menu, opens the player chooser from the welcome line
# and closes it with Escape, and ends the game with Alt+F4. Each step waits until the log shows
# that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=tankpanels-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5
shot "$shots/tank.png"

# The coins fall from the middle of the tank to its floor.
xdotool windowfocus --sync "$window" 2>/dev/null
key 8
sleep 3
shot "$shots/coins.png"
# Passes over the floor, click by click; a clicked coin flies to the counter and is booked when
# it arrives, which a slow build takes its time for.
booked() { [ "$(log_count "coins booked")" -gt 0 ]; }
for pass in 1 2 3; do
    for y in 120 160 200 240 280 320; do
        for x in $(seq 260 36 780); do
            move "$x" "$y"
            xdotool mousedown 1
            xdotool mouseup 1
        done
    done
    for _ in $(seq 1 "$(polls 20)"); do
        booked && break 2
        sleep 0.1
    done
done
wait_for "coins booked" 30
# The counter rolls up to the stored money.
sleep 3
shot "$shots/money.png"

# The trophies button of the column on the right.
click 970 320
wait_for "Tank screen: TrophiesPopup opens"
sleep 1
shot "$shots/trophies.png"
key Return
wait_for "Tank screen: TrophiesPopup closed with"
sleep 1

# The main menu, and the welcome line's click-here text.
click 970 240
sleep 1.5
shot "$shots/mainmenu.png"
click 512 430
wait_for "Tank screen: ChangePlayerPopup opens"
sleep 1
shot "$shots/chooser.png"
key Escape
wait_for "Tank screen: ChangePlayerPopup closed with"
sleep 0.5

quit_game
