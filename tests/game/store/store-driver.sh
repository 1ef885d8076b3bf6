#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen with a click, opens the
# store with the tank screen's store button, clicks the first fish, buys it with the popup's buy
# button, waits until the store has closed and the fish has come into the tank (screenshot),
# opens the store again, tries the same fish with the coins left (the popup refuses it,
# screenshot), closes the popup with its no button and the store with its close button, and
# ends the game with Alt+F4. Each step waits until the log shows that the step before it landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=store-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"

# Design coordinates (y up) of the buttons the player uses: the tank screen's store button, the
# first fish of the store's list, the buy popup's buy and no buttons, the store's close button,
# the fish popup's male and female buttons (a little inside their places).
STORE_BUTTON_X=970
STORE_BUTTON_Y=400
FISH_X=182
FISH_Y=400
BUY_X=572
BUY_Y=202
NO_X=637
NO_Y=202
CLOSE_X=994
CLOSE_Y=556
MALE_X=326
FEMALE_X=380
SEX_Y=216

start_game "$program" "$data"
pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5
shot "$shots/tank.png"

click "$STORE_BUTTON_X" "$STORE_BUTTON_Y"
wait_for "Store: open"
sleep 1.5
shot "$shots/store.png"
click "$FISH_X" "$FISH_Y"
sleep 0.8
shot "$shots/popup.png"
# The popup comes with a sex drawn by lot, its button inactive: the other one is pressed first
# (when the female one is inactive nothing happens), then the male one, so the fish is male.
click "$FEMALE_X" "$SEX_Y"
sleep 0.5
click "$MALE_X" "$SEX_Y"
wait_for "Store: the fish to buy is Male"
sleep 0.3
click "$BUY_X" "$BUY_Y"
wait_for "Store: fish 0 bought for"
wait_for "Store: closed"
wait_for "Demo: a new fish appeared in the tank"
sleep 1.0
shot "$shots/bought.png"

click "$STORE_BUTTON_X" "$STORE_BUTTON_Y"
sleep 2.0
click "$FISH_X" "$FISH_Y"
sleep 0.8
click "$BUY_X" "$BUY_Y"
wait_for "Store: not enough money for Fish 0"
sleep 0.5
shot "$shots/refused.png"
sleep 1.0
click "$NO_X" "$NO_Y"
sleep 0.8
click "$CLOSE_X" "$CLOSE_Y"
sleep 1.0

quit_game
