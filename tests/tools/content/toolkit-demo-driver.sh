#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen with a click, goes from
# the tank screen to the toolkit menu with its menu button, opens the new-player popup there, tries an empty name, types one and presses Enter; then
# the music popup's check box, the game-mode popup, the help screen on F1, and Alt+F4. Screenshots
# of the first screen, the name popup and the help page stay in the screenshot folder. Each step waits until the
# log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=toolkit-demo-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Load screen removed"
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 1
shot "$shots/firstscreen.png"

click 272 200
wait_for "Demo: popup on screen NewPlayerNamePopup"
sleep 0.8
# An empty name is refused: the popup stays.
xdotool key Return
sleep 0.5
xdotool type "Zed"
sleep 0.3
shot "$shots/namepopup.png"
xdotool key Return
wait_for "Demo: new player popup closed with Ok, name [Zed]"

# The music popup: its check box flips a global; Enter closes it.
sleep 0.5
click 752 200
wait_for "Demo: popup on screen MusicPopup"
sleep 0.8
click 422 391
wait_for "Demo: MusicOn is now true"
xdotool key Return
wait_for "Demo: MusicPopup closed with Ok"

# The game-mode popup: "Relaxed", and the money counter counts up the reward.
sleep 0.5
click 512 200
wait_for "Demo: popup on screen GameModePopup"
sleep 0.8
click 592 374
wait_for "Demo: game mode Relaxed"
wait_for "money counter finished after"

# Help on F1, closed by F1.
sleep 0.5
xdotool key F1
wait_for "Demo: help shown"
shot "$shots/help.png"
sleep 0.5
xdotool key F1
wait_for "Demo: help closed"

sleep 0.3
quit_game
