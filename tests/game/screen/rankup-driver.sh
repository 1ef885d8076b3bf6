#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data with the developer
# keys on: the "9" key drops experience stars into the tank, the mouse passes over them and they
# fly to the experience bar, which fills and opens the rank-up popup; the wheel turns its strip of
# unlocked items and back, and beside the strip turns nothing; its Ok button closes it. A click on the bar
# opens the experience popup, whose two items the wheel leaves standing; its Ok closes it. A click
# on the tank's name opens the rename question; a new name and Enter rename the tank. Alt+F4 ends
# the game. Each step waits until the log shows that the step before it has landed.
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
# The wheel over the strip of unlocked items turns it by one (down is on, up is back); beside
# the strip it leaves it where it stands.
wheel_at 580 393 5 "RankUpPopup: the wheel (-1), strip at 1 of"
sleep 1
shot "$shots/rankup-wheeled.png"
wheel_at 580 393 4 "RankUpPopup: the wheel (1), strip at 0 of"
wheel_at 400 200 5 "RankUpPopup: the wheel (-1), strip at 0 of"
# Its Ok button, clicked.
click 512 295
wait_for "RankUpPopup: closed with Ok"
sleep 1.5

# The experience bar, once the panels stand (they may have hidden for idling while the rank-up
# popup was open).
press_when_settled Tank 840 724
wait_for "Tank screen: ExperiencePanelPopup opens"
sleep 2
shot "$shots/experience.png"
# Its two unlocked items leave slots free in the strip: the wheel over them turns nothing.
wheel_at 580 393 5 "ExperiencePanelPopup: the wheel (-1), strip at 0 of 2 (3 shown)"
click 512 295
wait_for "ExperiencePanelPopup: closed with Ok"
sleep 1

# The tank's name.
press_when_settled Tank 480 735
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
