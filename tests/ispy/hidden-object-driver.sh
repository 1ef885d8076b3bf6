#!/usr/bin/env bash
# Runs inside the test display: from the toolkit menu opens the hidden-object screen of a new
# player's first level, lets the tutorial show its welcome, its idle hint and its hint-button
# step (its popup, arrow and glow over the button) and closes each with a click, clicks every item of the level at its place in the level
# file, waits for the statistics screen to count up to the level's total, closes it with a click,
# waits for the reward and ends the program. Screenshots go to the folder given. Exit code: the
# program's, 3 when a step never landed.
set -u
program=$1
data=$2
LOG=$3
shots=${4:-.}
DRIVER_NAME=hidden-object-driver
mkdir -p "$shots"
# shellcheck source=../support/window-driver.sh
source "$(dirname "$0")/../support/window-driver.sh"

start_game "$program" "$data"
pass_load_screen
wait_for "Load screen removed"
# The first screen is the tank's: its menu button leads to the toolkit menu and its button here.
wait_for "Demo: the tank screen shows"
sleep 1
enter_hidden_object_level "$data"
wait_for "ISpy tutorial: step 0 shown" 20
sleep 1
shot "$shots/tutorial-welcome.png"
sleep 1.5
hide_tutorial_step 0
# Ten seconds without a found item bring the idle hint, twenty without a step the hint button's;
# game time runs slower than the clock on a loaded machine (frames are capped at 0.1 s).
# The hint has two forms, step 1 or 12, by the side of the item it points at.
wait_for "ISpy tutorial: step 1" 90
hint=$(grep -o 'ISpy tutorial: step 1[2]* shown' "$LOG" | head -n 1 | sed 's/.*step \([0-9]*\) shown/\1/')
[ -n "$hint" ] || fail "no idle hint in the log"
sleep 1
shot "$shots/tutorial-idle-hint.png"
sleep 1.5
hide_tutorial_step "$hint"
wait_for "ISpy tutorial: step 4 shown" 120
# The step's glow over the hint button comes with its popup and arrow.
wait_for "ISpy tutorial: effect HintButtonGlints shows at 903, 50" 5
sleep 1
shot "$shots/tutorial-hint-button.png"
sleep 1.5
hide_tutorial_step 4
sleep 0.5

click_level_items "$level_file"
wait_for "ISpy level settled: gameTotal"
wait_for "ISpy statistics: total"
sleep 2
shot "$shots/statistics-caption.png"
wait_for "ISpy statistics: counted up to" 90
sleep 1.5
shot "$shots/statistics.png"
click 512 384
wait_for "ISpy statistics: closed" 10
wait_for "ISpy: the level paid"
# A new player starts with 500 coins.
wait_for_reward_booked 500
sleep 0.5
sleep 0.5
quit_game
