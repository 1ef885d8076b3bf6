#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen with a click, waits for
# the tank screen, clicks the food button and then the water, takes a screenshot while the food
# falls, waits, puts the jar back, takes another, and ends the game with Alt+F4. Each step waits until the log shows
# that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=tankscreen-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
# The tools slide in.
sleep 1.5
shot "$shots/tank.png"
click 160 56
sleep 0.5
click 520 480
# 40 pixels below the mouse (y up); the window row maps to one design row either way.
wait_for "FoodPanel: 3 food pieces at (520, 4"
sleep 0.3
shot "$shots/pour.png"
sleep 0.4
shot "$shots/pour2.png"
# The fish takes the pieces within seconds; the jar goes back to its button.
sleep 5.6
click 160 56
sleep 0.5
shot "$shots/later.png"
# A fish that has eaten gulps down its last crumb when its feeding is over.
wait_for "Demo: a fed fish gulps down the last crumb" 30
quit_game
