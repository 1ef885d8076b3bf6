#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data with the developer
# keys on and the coin achievement a few coins short of its first stage: drops a purse of coins with
# the "8" key and collects them, so the "New Achievement!" board slides in over the tank; clicks it
# (it leaves at once) and waits until it is gone; opens the trophies, shows their statistics page and
# closes them; opens the encyclopedia and rests the pointer on
# the first fish of its grid until its tooltip shows; closes it; goes into a hidden-object level and
# rests the pointer on the row of shells until its tooltip shows; ends the game with Alt+F4. Each
# step waits until the log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=overlays-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5

# The coins: their booking reaches the coin achievement's first stage.
xdotool windowfocus --sync "$window" 2>/dev/null
key 8
sleep 3
shown() { [ "$(log_count "Achievement board shows")" -gt 0 ]; }
for pass in 1 2 3; do
    for y in 120 160 200 240 280 320; do
        for x in $(seq 260 36 780); do
            move "$x" "$y"
            xdotool mousedown 1
            xdotool mouseup 1
            shown && break 3
        done
    done
    for _ in $(seq 1 "$(polls 20)"); do
        shown && break 2
        sleep 0.1
    done
done
wait_for "Achievement board shows" 30
# Past its entrance, the board at the top right takes a click and leaves.
sleep 0.6
shot "$shots/board.png"
click 830 620
wait_for "Achievement board sent away" 10
wait_for "Achievement board gone" 10
sleep 0.5
shot "$shots/board-gone.png"

# The trophies: the achievements page (the coin achievement now earned), then the statistics page.
click 970 320
wait_for "Tank screen: TrophiesPopup opens"
sleep 1.5
shot "$shots/trophies.png"
# The wheel over the achievements moves the thumb of their list down, and back up.
move 512 400
xdotool click --repeat 3 --delay 100 5
sleep 0.5
shot "$shots/trophies-scrolled.png"
xdotool click --repeat 3 --delay 100 4
sleep 0.5
click 681 677
sleep 1
shot "$shots/trophies-statistics.png"
key Return
wait_for "Tank screen: TrophiesPopup closed with"
sleep 1

# The encyclopedia's grid: the first fish asks for its tooltip while the pointer rests on it.
click 976 650
wait_for "Demo: popup on screen FishipediaPopup"
sleep 1.2
move 160 420
sleep 0.2
move 172 428
wait_for "Tooltip shows: SpeciesFish_" 20
sleep 0.8
shot "$shots/fishipedia-tooltip.png"
key Escape
wait_for "FishipediaPopup: closed with"
sleep 1

# The hidden-object screen's row of shells at the top left.
enter_hidden_object_level "$data"
sleep 2
move 240 740
sleep 0.2
move 250 745
wait_for "Tooltip shows: ISpyShellsTooltip" 20
sleep 0.8
shot "$shots/ispy-tooltip.png"
quit_game
