#!/usr/bin/env bash
# Runs inside the test display on a copy of the demo data in developer mode: in the tank, the key
# B held shows every fish's model box and size, the key X held the path's vectors and the model's
# shifts; screenshots while each is held and after both are let go. Then food is poured and J
# held shows the flakes as models, K with it tints them. Before the food, the developer editor
# (key G) outlines the decoration clicked.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=fishdev-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a script error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

wait_for "Brinemoor demo data loaded"
sleep 2.5
click 512 384
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
move 40 700
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool keydown b
wait_for "Fish: developer box of" 10
sleep 0.3
shot "$shots/box.png"
xdotool keyup b
xdotool keydown x
wait_for "Fish: developer vectors of" 10
sleep 0.3
shot "$shots/vectors.png"
xdotool keyup x
sleep 0.5
shot "$shots/plain.png"

# The developer editor (key G): a click on the rock selects it, which outlines it in red.
sleep 0.3
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key g
wait_for "Tank: the developer editor is on" 10
click 267 160
wait_for "Tank: the developer editor selects" 10
move 40 700
sleep 0.4
shot "$shots/editor-frame.png"
xdotool key g
wait_for "Tank: the developer editor is off" 10

# Food poured from the food button, then J held (the flakes as models) and K with it (tinted).
click 160 56
sleep 0.5
click 520 560
wait_for "FoodPanel: 3 food pieces at" 10
move 40 700
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool keydown j
wait_for "Food: developer view of a food piece" 10
sleep 0.3
shot "$shots/food-models.png"
xdotool keydown k
sleep 0.4
shot "$shots/food-tinted.png"
xdotool keyup k
xdotool keyup j

quit_game
