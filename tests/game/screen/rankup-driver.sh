#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data with the developer
# keys on: the "9" key drops experience stars into the tank, the mouse passes over them and they
# fly to the experience bar, which fills and opens the rank-up popup; Enter closes it. A click on
# the bar opens the experience popup, Enter closes it. A click on the tank's name opens the rename
# question; a new name and Enter rename the tank. Alt+F4 ends the game. Each step waits until the
# log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=rankup-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
xdotool windowfocus --sync "$window" 2>/dev/null
key 9
sleep 3
shot "$shots/stars.png"
for y in 120 160 200 240 280 320; do
    for x in $(seq 200 40 820); do
        move "$x" "$y"
    done
done
wait_for "Tank screen: RankUpPopup opens" 60
sleep 2.5
shot "$shots/rankup.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Return
wait_for "RankUpPopup: closed with Ok"
sleep 1.5

# The experience bar.
click 840 724
wait_for "Tank screen: ExperiencePanelPopup opens"
sleep 2
shot "$shots/experience.png"
key Return
wait_for "ExperiencePanelPopup: closed with Ok"
sleep 1

# The tank's name.
click 480 735
wait_for "Demo: popup on screen RenameTankPopup"
sleep 1
# The box holds the tank's present name ("Tank 1"): clear it first.
for _ in $(seq 1 12); do key BackSpace; done
type_text "Reef"
shot "$shots/rename.png"
key Return
sleep 2
shot "$shots/renamed.png"
quit_game
