#!/usr/bin/env bash
# Runs inside the test display: starts the program on the data folder, passes the load screen,
# waits for the tank screen (built with the time away) and ends the game with Alt+F4, which saves
# it.
# Arguments: program, data folder, log file. Exit code: the program's.
set -u
program=$1
data=$2
LOG=$3
DRIVER_NAME=timeaway-driver
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"
pass_load_screen
wait_for "Demo: the tank screen shows" 120
quit_game
