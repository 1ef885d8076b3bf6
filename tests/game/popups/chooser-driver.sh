#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: opens the player
# chooser from the main menu's welcome line; makes a new player "Maren" (the name popup, then the
# cross-fade to the new player's tank); opens the chooser again, selects the first player (named at
# the first start) and
# switches to it (the cross-fade); opens it again, makes "Tomas", selects "Maren" and renames her
# "Marina"; selects "Marina" and deletes her; closes the chooser; ends the game with Alt+F4. Each
# step waits until the log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=chooser-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

# The chooser: the popup is centred (its corner at 312, 254); rows 30 apart from 187 down, the side
# buttons at x 330 (New 180, Rename 135, Delete 90), Ok and Cancel at 36.
row() { click 442 $((254 + 187 - 30 * $1)); }
button() { click $((312 + $1)) $((254 + $2)); }
open_chooser() {
    press_when_settled Tank 970 240
    wait_for_times "Tank screen: regime MainMenu shows" "$1"
    sleep 1.2
    click 512 430
    wait_for_times "Tank screen: ChangePlayerPopup opens" "$1"
    sleep 1.2
}
new_player() {
    button 330 180
    sleep 1
    type_text "$1"
    sleep 0.3
    shot "$shots/$2.png"
    key Return
}

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1

open_chooser 1
shot "$shots/chooser.png"
new_player Maren new-name
wait_for "Players: the cross-fade to Maren starts"
sleep 0.5
shot "$shots/crossfade.png"
wait_for "Demo: new player Maren is playing"
wait_for_times "Players: the cross-fade ended" 1
sleep 1

open_chooser 2
shot "$shots/chooser-two.png"
# The first player, named by the kit's answer to the first start's question.
first=$(grep -o "Chooser: row [0-9]* ${NEW_PLAYER_NAME:-Player}<" "$LOG" | tail -n 1 | sed "s/Chooser: row \([0-9]*\).*/\1/")
[ -n "$first" ] || fail "no row for the first player"
row "$first"
sleep 0.4
button 120 36
wait_for "Players: the cross-fade to"
wait_for_times "Players: the cross-fade ended" 2
sleep 1

open_chooser 3
new_player Tomas new-name-2
wait_for "Demo: new player Tomas is playing"
wait_for_times "Players: the cross-fade ended" 3
sleep 1

open_chooser 4
shot "$shots/chooser-three.png"
# Rows by name: the first player, Maren, Tomas (byte order; the first player's name is the demo's).
row_of() { grep -o "Chooser: row [0-9]* $1<" "$LOG" | tail -n 1 | sed "s/Chooser: row \([0-9]*\).*/\1/"; }
r=$(row_of Maren)
[ -n "$r" ] || fail "no row for Maren"
row "$r"
sleep 0.4
button 330 135
sleep 1
for _ in 1 2 3 4 5 6; do key BackSpace; done
type_text Marina
shot "$shots/rename.png"
key Return
wait_for "Chooser: Maren renamed Marina"
sleep 1
shot "$shots/renamed.png"
# The renamed player keeps her row.
row "$r"
sleep 0.4
button 330 90
sleep 1
shot "$shots/delete-question.png"
key Return
wait_for "Chooser: Marina deleted"
sleep 1
shot "$shots/deleted.png"
key Escape
wait_for "Tank screen: ChangePlayerPopup closed with"
sleep 1
shot "$shots/closed.png"
quit_game
