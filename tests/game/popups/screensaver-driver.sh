#!/usr/bin/env bash
# Runs inside the test display, as the desktop would: starts the screensaver program with "/s"
# from the game's folder, waits for the game's screensaver tank view, takes a screenshot once the
# zoom-in has ended, then moves the mouse fast, which ends the view; the game and the screensaver
# program must both end by themselves.
# Arguments: screensaver program, log file, screenshot folder. Exit code: the screensaver
# program's, 3 when a step never landed.
set -u
screensaver=$1
log=$2
shots=$3
mkdir -p "$shots"
DRIVER_NAME=screensaver-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
"$screensaver" /s &
pid=$!
# The game is the screensaver program's child: its window is found by name on this display.
wait_for_window "" "$pid"
wait_for "Brinemoor screensaver data loaded"
wait_for "Screensaver: the tank view shows"
wait_for "Screensaver: the zoom-in has ended"
# The picture of the view as it stands after the zoom.
wait_frames
shot "$shots/screensaver.png"
# A first move is only noted; a jump of 300 pixels that a later frame reads ends the view.
move 300 300
wait_frames
xdotool mousemove --window "$window" 700 600
wait_ended "$pid" 30 || fail "the screensaver did not end on a fast mouse move"
wait "$pid"
