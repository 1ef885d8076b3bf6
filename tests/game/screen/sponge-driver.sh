#!/usr/bin/env bash
# Runs inside the test display, as a player would, twice. First run: passes the load screen with
# a click, waits for the tank screen and ends the game with Alt+F4, so that the game is saved.
# Second run (after the caller moved the save's exit time hours back, so the tank got dirty while
# the player was away): takes a screenshot of the dirty glass, clicks the sponge button, wipes the
# water row by row with the left button held, waits for the clean tank, takes another screenshot
# and ends the game.
# Arguments: program, data folder, log file, screenshot folder, run (1 or 2). Exit code: the
# program's, 3 when a step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
run=$5
mkdir -p "$shots"
DRIVER_NAME=sponge-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
rm -f "$log"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5
if [ "$run" = 2 ]; then
    shot "$shots/dirty.png"
    sponge_the_glass
    # The film fades out and the plain cursor comes back.
    sleep 2.5
    move 512 740
    sleep 0.5
    shot "$shots/clean.png"
fi
quit_game
