#!/usr/bin/env bash
# Runs inside the test display, as a player would: starts the program on the data folder, waits
# for the load screen's click-to-continue (the log says when), takes a screenshot, clicks, waits
# for the tank screen, takes one of it, goes to the toolkit menu with the tank screen's menu button,
# takes another, and ends the game with Alt+F4.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=first-screen-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

wait_for "Brinemoor demo data loaded" 120
# The bar has eased to its end and the click-to-continue text has faded in.
sleep 2.5
shot "$shots/loadscreen.png"
xdotool mousemove --window "$window" 512 384 click 1
wait_for "Load screen removed" 120
wait_for "Demo: the tank screen shows" 120
sleep 1
shot "$shots/tankscreen.png"
xdotool mousemove --window "$window" 976 48 click 1
wait_for "Demo: the toolkit menu shows" 120
sleep 1
shot "$shots/firstscreen.png"
quit_game
