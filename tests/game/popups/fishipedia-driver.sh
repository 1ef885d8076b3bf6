#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen with a click, opens the
# encyclopedia with the tank screen's book button, opens the first fish's page from the grid,
# pages to the second fish with the right button, takes two screenshots of its fish area a moment
# apart while dragging the model round, goes back to the grid and closes the encyclopedia with
# Escape, then ends the game with Alt+F4. Each step waits until the log shows that the step before
# it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=fishipedia-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5
click 976 650
wait_for "Demo: popup on screen FishipediaPopup"
sleep 1.2
shot "$shots/grid.png"
# The first grid button (board origin 32, 64; row at 46, 300; 128 x 128).
move 172 428
sleep 0.3
click 172 428
wait_for "Fishipedia: fish page 0"
sleep 1.2
shot "$shots/page0.png"
# The right button of the page (page corner 66, 104; button at 862, 220).
click 928 324
wait_for "Fishipedia: Right"
sleep 1.5
shot "$shots/page1-a.png"
# Drag the model round by its fish area (board 420..820 by 110..410 from the board's corner).
drag 560 330 620 330 700 340 760 350
sleep 0.4
shot "$shots/page1-b.png"
click 862 574
wait_for "Fishipedia: BackToContent"
sleep 1
key Escape
wait_for "FishipediaPopup: closed with"
sleep 0.5
shot "$shots/closed.png"
quit_game
