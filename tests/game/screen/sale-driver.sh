#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: the landing net
# clicked on the tank's shell asks whether to sell it, Enter says yes; the shell's coins fall and
# are collected with the plain cursor. Then a coral is bought in the store and, while it still
# hangs on the mouse, Alt+F4 ends the game. Each step waits until the log shows that the step
# before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=sale-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5

# The landing net on the shell of the floor.
click 248 56
sleep 0.8
click 453 200
wait_for "Tank screen: question QuestionSellBeauty_"
sleep 1.5
shot "$shots/question.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Return
wait_for "Tank screen: QuestionSellBeauty_"
grep -q "QuestionSellBeauty_[a-z]* answered Ok" "$LOG" || fail "the question was not answered Ok"
sleep 1
shot "$shots/sold.png"
# The plain cursor collects the coins of the sale from the floor.
click 72 56
sleep 0.5
booked() { [ "$(log_count "coins booked")" -gt 0 ]; }
for pass in 1 2 3; do
    for y in 120 160 200 240 280; do
        for x in $(seq 260 36 780); do
            move "$x" "$y"
            xdotool mousedown 1
            xdotool mouseup 1
        done
    done
    for _ in $(seq 1 200); do
        booked && break 2
        sleep 0.1
    done
done
wait_for "coins booked" 30
sleep 3
shot "$shots/paid.png"

# A coral from the store's decorations, left hanging on the mouse.
click 970 400
wait_for "Store: open"
sleep 1.5
click 461 538
sleep 1.5
click 342 400
sleep 1.5
click 572 202
wait_for "Store: closed"
move 500 400
sleep 1
shot "$shots/hanging.png"
quit_game
