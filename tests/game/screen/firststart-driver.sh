#!/usr/bin/env bash
# Runs inside the test display, as a new player would, on a copy of the demo data with no save:
# once the load screen has faded the game asks for the player's name; a name and Enter name the
# player and the tank shows; a click on the tank's name renames the tank; the menu button shows the
# main menu, where the logo plays, the welcome line greets the player by the new name and a banner
# of the other games shows; the options bubble opens the options; hovering the start bubble raises its bubbles, a click on it brings the
# tank back. A second start of the same profile asks nothing and starts the logo at once. Each step
# waits until the log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=firststart-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# This driver answers the name question itself.
ANSWER_NAME_QUESTION=no
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: a new player is asked for a name"
wait_for "Demo: popup on screen NewPlayerNamePopup"
sleep 1
shot "$shots/01-question.png"
xdotool windowfocus --sync "$window" 2>/dev/null
type_text "Marina"
shot "$shots/02-typed.png"
key Return
wait_for "Demo: the new player is named [Marina]"
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
shot "$shots/03-tank.png"

# The tank's name.
click 480 735
wait_for "Demo: popup on screen RenameTankPopup"
sleep 1
for _ in $(seq 1 12); do key BackSpace; done
type_text "Lagoon"
key Return
sleep 2
shot "$shots/04-renamed.png"

# The main menu: the logo, the welcome line and the other games' banner.
click 970 240
wait_for "Tank screen: regime MainMenu shows"
wait_for "Pelagor3DPanel: the logo starts"
sleep 3
shot "$shots/05-mainmenu.png"

# The options bubble opens the options over the main menu; Enter closes them.
click 652 330
wait_for "Tank screen: OptionsPopup opens"
wait_for "Demo: popup on screen OptionsPopup"
sleep 0.8
shot "$shots/05b-options.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Return
wait_for "Options: closed with Ok"
sleep 1

# The start bubble: hovered, it fills with bubbles; held, its caption shrinks; released, the tank.
move 500 330
move 512 330
sleep 1.5
shot "$shots/06-hover.png"
xdotool mousedown 1
sleep 0.3
shot "$shots/07-held.png"
xdotool mouseup 1
wait_for_times "Tank screen: regime Tank shows" 2
sleep 1.5
shot "$shots/08-back.png"
quit_game || fail "the first game ended with an error"
# The next start writes its own log.
cp "$LOG" "$shots/first-start-log.htm"

# The same profile again: no question, the logo starts with the fade's end.
start_game "$program" "$data"
pass_load_screen
wait_for "Pelagor3DPanel: the logo starts"
wait_for "Demo: the tank screen shows"
sleep 1.5
shot "$shots/09-second-start.png"
quit_game
