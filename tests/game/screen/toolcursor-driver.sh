#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen, takes the food jar for
# the first time and photographs the tool buttons along the bottom edge ten times while the fish
# labels come up, then carries the jar over the trophies button on the right and photographs it
# there; quits with Alt+F4.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when
# a step never landed.
set -u
program=$1
data=$2
LOG=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=toolcursor-driver
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"
enter_tank
shot "$shots/before.png"
press_when_settled Tank 160 56
for i in 0 1 2 3 4 5 6 7 8 9; do
    shot "$shots/tools-$i.png"
    sleep 0.15
done
# The jar follows the pointer from the next frames on: a second of them, longer on a busy machine.
move 968 338
for _ in $(seq 1 "$(polls 1)"); do sleep 0.1; done
move 969 338
move 968 338
sleep 0.3
shot "$shots/jar-over-button.png"
quit_game
