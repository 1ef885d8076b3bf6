#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: the pointer rests on
# each button of the tank's button column in turn, and each asks for its tooltip, which shows
# after its delay. Alt+F4 ends the game. Each step waits until the log shows that the step before
# it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=tooltips-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
for button in "TankBackgrounds 970 560" "TankBox 970 480" "TankStore 970 400" "TankAchieve 970 320" \
    "TankMenu 970 240"; do
    set -- $button
    move 700 400
    sleep 0.3
    move "$2" "$3"
    wait_for "Tank screen: tooltip $1" 20
    sleep 1.5
    shot "$shots/tooltip-$1.png"
done
quit_game
