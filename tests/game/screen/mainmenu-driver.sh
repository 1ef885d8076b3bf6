#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: the menu button of
# the tank's button column shows the main menu with its bubbles on their plate; the exit button
# asks whether to leave, and Enter says yes, which saves the game and ends the program. Each step
# waits until the log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=mainmenu-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

wait_for "Brinemoor demo data loaded"
sleep 2.5
click 512 384
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
click 970 240
wait_for "Tank screen: regime MainMenu shows"
sleep 2
shot "$shots/mainmenu.png"
click 928 40
wait_for "Demo: popup on screen SSExitPopup"
sleep 1
shot "$shots/exit.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Return
wait_for "Game saved to"
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the exit question"
wait "$pid"
