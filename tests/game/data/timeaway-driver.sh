#!/usr/bin/env bash
# Runs inside the test display: starts the program on the data folder, clicks the load screen
# away once it waits for the click, waits for the tank screen (built with the time away) and ends
# the game with Alt+F4, which saves it.
# Arguments: program, data folder, log file. Exit code: the program's.
set -u
program=$1
data=$2
LOG=$3
DRIVER_NAME=timeaway-driver
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"
wait_for "Brinemoor demo data loaded" 120
# The click counts once the load screen's bar has eased to its end: it is repeated until the
# load screen goes.
for _ in $(seq 1 "$(polls 60)"); do
    [ "$(log_count "Load screen removed")" -gt 0 ] && break
    xdotool mousemove --window "$window" 512 384 click 1 2>/dev/null
    sleep 0.5
done
wait_for "Load screen removed" 10
wait_for "Demo: the tank screen shows" 120
quit_game
