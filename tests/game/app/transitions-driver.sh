#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen, goes from the tank
# screen to the toolkit menu and opens the extras screen, which comes in under the fading movie;
# plays the closing movie and ends it with a key, so that it fades out; goes back to the tank
# through black; quits with Alt+F4. Screenshots are taken during each transition and after it.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when
# a step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=transitions-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"

start_game "$program" "$data"
pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 0.5
click 132 300
wait_for "Transition: MultCrossFade starts"
sleep 0.3
shot "$shots/extras-fading-in.png"
wait_for "Extras: the extras screen shows"
sleep 0.5
shot "$shots/extras.png"

click 930 150
wait_for "Extras: the closing movie plays"
sleep 1.5
shot "$shots/movie.png"
key space
wait_for "Transition: Fader starts"
wait_for "Extras: the closing movie closed"
sleep 0.5
shot "$shots/extras-after-movie.png"

click 800 390
wait_for "Transition: CrossFade starts"
wait_for "Transition: the tank screen swapped in"
# At once: the way back from black is short, and on a busy machine a picture taken a moment later
# may already show the end of it.
shot "$shots/tank-from-black.png"
wait_for "Demo: the tank screen shows" 30
wait_for_times "Demo: the tank screen shows" 2
sleep 1
shot "$shots/tank.png"
quit_game
