#!/usr/bin/env bash
# Runs inside the test display, as a player would, twice on one user folder: the first run passes
# the load screen, goes from the tank screen to the toolkit menu, opens the options popup there,
# sets the music volume on its slider, switches to full screen, keeps the values with Enter and
# quits with Alt+F4; the second run only starts and quits, so its log shows the settings it
# started with.
# Arguments: program, data folder, log file. Exit code: the program's, 3 when a step never landed.
set -u
program=$1
data=$2
log=$3

DRIVER_NAME=options-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
run() { start_game "$program" "$data"; }

run
pass_load_screen
wait_for "Load screen removed"
# The first screen is the tank's: its menu button leads to the toolkit menu.
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 0.5
click 880 120
wait_for "Demo: popup on screen OptionsPopup"
sleep 0.8
# A quarter along the music slider's track, then the full-screen check box.
click 482 434
sleep 0.3
click 312 371
wait_for "Options: OptionsFullScreen is now true"
sleep 1.5
xdotool key Return
wait_for "Options: closed with Ok"
sleep 0.5
quit_game
status=$?
[ "$status" -eq 0 ] || exit "$status"
cp "$log" "$log.first"

run
wait_for "Options at start:"
wait_until_running
quit_game
