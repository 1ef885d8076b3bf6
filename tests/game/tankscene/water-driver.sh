#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: in the tank, a shot
# of the still water, then the left button held down in the open water above the floor and dragged
# across it; shots while the ripples spread. With the water effect on they bend the picture behind
# them, without it the click leaves a ring on the glass (a drag makes no more of them).
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=water-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a script error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

wait_for "Brinemoor demo data loaded"
wait_for "Tank: the water effect is"
sleep 2.5
click 512 384
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
move 40 700
sleep 0.3
shot "$shots/still.png"

move 180 560
xdotool mousedown 1
wait_for "Demo: the water ripples at" 5
# The click's own ripple, while it spreads.
for i in 1 2 3; do shot "$shots/click-$i.png"; done
for x in $(seq 200 25 720); do
    xdotool mousemove --window "$window" "$x" $((768 - 560))
    sleep 0.02
done
shot "$shots/ripples.png"
xdotool mouseup 1
sleep 0.3
shot "$shots/ripples-after.png"
quit_game
