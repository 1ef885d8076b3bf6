#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: the first
# decoration of the store is bought and carried into the tank; while it follows the mouse the tip
# "Cancel" stands beside it; carried down past the floor, out of the view, it wears the placement
# marker; carried back, it is put down. Two notches of the wheel while it is carried make it
# bigger; the turn button of its panel, once it is down, mirrors it. Shots while carried, out of
# the view, put down and mirrored.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=decorbuy-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a data error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5

# The store button once the tank's panels have settled; the decorations tab; the first card; the
# buy popup's buy button (the store's design coordinates).
press_when_settled Tank 970 400
wait_for_times "Store: open" 2
sleep 1.0
click 462 538
sleep 1.2
click 182 400
sleep 1.0
click 572 202
wait_for "Store: Beauty "
wait_for "Store: closed"
sleep 1.0
move 300 300
sleep 0.6
shot "$shots/carried.png"
# Two notches of the wheel up while it is carried make it two size steps bigger.
xdotool click 4
sleep 0.2
xdotool click 4
sleep 0.4
# Down past the floor: out of the view.
move 300 300
move 300 150
move 300 20
move 300 2
sleep 0.6
shot "$shots/outside.png"
move 300 150
move 300 300
sleep 0.6
put_down 300 300
sleep 1.0
move 40 700
sleep 0.3
shot "$shots/placed.png"
# The open decoration panel's turn button (the third) mirrors the bought decoration: the panel's
# point is at 300, 196 here, its plate's corner 150 left of and 16 below it, the button at 185, 40
# of the plate.
click 335 220
sleep 0.6
shot "$shots/mirrored.png"

quit_game
