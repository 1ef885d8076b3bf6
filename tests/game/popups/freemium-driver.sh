#!/usr/bin/env bash
# Runs inside the test display, as a player would: with the settings of the distribution that
# asks for its logo (publisher "orbitcade", its logo file beside the game, the logo's place in the
# settings), passes the load screen, looks at the tank screen with the logo (screenshot), hovers
# and presses the logo, and ends the game with Alt+F4. Message boxes go to the log.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=freemium-driver
LOG=$log
export BRINEMOOR_MESSAGE_BOXES=log
. "$(dirname "$0")/../../support/window-driver.sh"

# The logo's lower left corner is the settings' (logoX, logoY) = (24, 420); it is 150 x 64.
LOGO_X=99
LOGO_Y=452

start_game "$program" "$data"
pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5
shot "$shots/tank.png"
move "$LOGO_X" "$LOGO_Y"
sleep 0.5
shot "$shots/hovered.png"
click "$LOGO_X" "$LOGO_Y"
wait_for "Demo: the distribution's logo was pressed"
sleep 0.5
quit_game
