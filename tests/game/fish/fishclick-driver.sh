#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: in the tank, the
# glass is clicked over the swimming fish until one of them is hit; the fish turns to the player,
# says a line in a speech balloon and does its species' trick. Screenshots while it talks.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=fishclick-driver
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
sleep 0.3
shot "$shots/before.png"

# The fish swim: sweep the water with quick clicks until one lands on a fish. The pointer rests a
# few frames before each press, so the tank's pick pass has seen it.
clicked() { [ "$(log_count "Demo: a clicked fish does its trick")" -gt 0 ]; }
quick_click() {
    xdotool mousemove --window "$window" "$1" $((768 - $2))
    sleep 0.08
    xdotool mousedown 1 mouseup 1
}
for pass in 1 2 3 4 5 6; do
    for y in $(seq 200 24 560); do
        for x in $(seq 80 36 900); do
            quick_click "$x" "$y"
        done
        clicked && break 2
    done
done
wait_for "Demo: a clicked fish does its trick" 5
move 40 700
wait_for "Fish: the trick" 10
for i in 1 2 3 4 5 6; do
    sleep 0.4
    shot "$shots/talk-$i.png"
done
wait_for "played to its end" 20
wait_for "Demo: the fish thinks" 10
for i in 1 2 3 4 5 6 7 8; do
    sleep 0.6
    shot "$shots/think-$i.png"
done
quit_game
