#!/usr/bin/env bash
# Runs inside the test display on a copy of the demo data in developer mode: in the tank, the key
# B held shows every fish's model box and size, the key X held the path's vectors and the model's
# shifts; screenshots while each is held and after both are let go. Control+P poses a fish, whose
# anchors the pose keys set from the pointer. Then food is poured and J held shows the flakes as
# models, K with it tints them. Before the food, the developer editor (key G) outlines the
# decoration clicked.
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

pass_load_screen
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

# The developer pose: Control+P pressed and let go at the middle poses the fish nearest the
# pointer side on at the middle of the view; Home held moves it away along the view line, End
# back; E, T, M and B held with the pointer 100 right of and 100 above the middle (one row more:
# the kit's move lands a row low) set the eyes, throat, mouth and balloon shifts to (0, 5, 5); X
# held shows them, Control+P again lets the fish swim on.
move 512 384
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool keydown ctrl+p
sleep 0.3
xdotool keyup ctrl+p
wait_for "Fish: developer pose of" 10
sleep 0.5
shot "$shots/pose.png"
xdotool keydown Home
sleep 0.6
xdotool keyup Home
wait_for "Fish: developer depth of" 10
xdotool keydown End
sleep 0.6
xdotool keyup End
wait_for_times "Fish: developer depth of" 2
move 612 485
for shift in e:EyesShift t:ThroatShift m:MouthShift b:BalloonShift; do
    xdotool keydown "${shift%%:*}"
    sleep 0.3
    xdotool keyup "${shift%%:*}"
    wait_for "${shift#*:} = (0.0, 5.0, 5.0)" 10
done
xdotool keydown x
sleep 0.5
shot "$shots/pose-shifts.png"
xdotool keyup x
xdotool keydown ctrl+p
sleep 0.3
xdotool keyup ctrl+p
wait_for_times "Fish: developer pose of" 2
move 40 700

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
