#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: the tank screen's
# big play button hides the panels and starts the hidden-object mode; the level's tutorial steps
# are closed with a click, every item of the level is clicked at its place in the level file, the
# statistics screen is closed, and the tank screen comes back with its panels and the reward.
# Alt+F4 ends the game. Each step waits until the log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=play-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
shot "$shots/tank.png"

# The play button of the lower right corner.
click 900 80
wait_for "Tank screen: the play button starts the hidden-object mode"
wait_for "ISpy: the hidden-object screen opens"
wait_for "Items on level: "
level=$(grep -o 'Level: Level_[A-Za-z]*' "$LOG" | tail -n 1 | sed 's/Level: //')
[ -n "$level" ] || fail "no level id in the log"
stem=$(echo "${level#Level_}" | tr 'A-Z' 'a-z')
level_file="$data/ISpy/Levels/$stem.xml"
[ -f "$level_file" ] || fail "no level file $level_file"
wait_for "ISpy tutorial: step 0 shown" 20
sleep 2.5
shot "$shots/hidden-object.png"
hide_tutorial_step 0
wait_for "ISpy tutorial: step 1" 90
hint=$(grep -o 'ISpy tutorial: step 1[2]* shown' "$LOG" | head -n 1 | sed 's/.*step \([0-9]*\) shown/\1/')
[ -n "$hint" ] || fail "no idle hint in the log"
sleep 2.5
hide_tutorial_step "$hint"
wait_for "ISpy tutorial: step 4 shown" 120
sleep 2.5
hide_tutorial_step 4
sleep 0.5
click_level_items "$level_file"
wait_for "ISpy statistics: counted up to" 90
sleep 1.5
click 512 384
wait_for "ISpy statistics: closed" 10
wait_for "ISpy: the level paid"
wait_for "Tank screen: back from the hidden-object mode"
wait_for_times "Tank screen: regime Tank shows" 2
wait_for_reward_booked 500
sleep 1.5
shot "$shots/back-in-tank.png"
quit_game
