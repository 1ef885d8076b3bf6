#!/usr/bin/env bash
# Plays, through the window only, the two flows whose end the game hands to the scripts by name:
# a decoration bought in the store and put down in the tank (the tank asks "NewDecorationBought"),
# and a new player made in the change-player popup of the main menu ("CreateNewPlayersCrossFade").
# A screenshot after each; the judging (log and screenshots) is the caller's.
# Arguments: program, data folder, user folder (where log.htm lives), screenshot folder.
# Exit code: 0, the program's when it failed, 3 when a step never landed.
set -u
program=$1
data=$2
user=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=hooks-driver
LOG="$user/log.htm"
. "$(dirname "$0")/../../support/window-driver.sh"

# Design coordinates (y up): the tank screen's store button, the store's decorations bookmark, the
# first slot of its list, the buy popup's buy button; the main menu button, the welcome line's
# click-here text, the chooser's "New" button.
STORE_BUTTON_X=970
STORE_BUTTON_Y=400
BEAUTY_TAB_X=462
BEAUTY_TAB_Y=538
SLOT_X=182
SLOT_Y=400
BUY_X=572
BUY_Y=202
MENU_X=970
MENU_Y=240
NOT_YOU_X=512
NOT_YOU_Y=430
NEW_X=642
NEW_Y=434

start_game "$program" "$data"
pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5

echo "hooks: a decoration from the store, put down on the floor"
click "$STORE_BUTTON_X" "$STORE_BUTTON_Y"
wait_for "Store: open"
sleep 1.5
click "$BEAUTY_TAB_X" "$BEAUTY_TAB_Y"
sleep 1.2
click "$SLOT_X" "$SLOT_Y"
sleep 1.2
shot "$shots/decoration-popup.png"
click "$BUY_X" "$BUY_Y"
wait_for "Store: closed"
sleep 1
# The bought decoration follows the pointer until a click puts it down.
move 600 200
move 640 180
click 640 170
wait_for "Demo: a fish swims to greet the new decoration" 20
sleep 3
shot "$shots/decoration-placed.png"
# The fish swims over, watches it and swims on: the decoration no longer waits for a visitor.
wait_for " has had its visitor" 60

echo "hooks: a new player from the change-player popup"
click "$MENU_X" "$MENU_Y"
sleep 1.5
click "$NOT_YOU_X" "$NOT_YOU_Y"
wait_for "Tank screen: ChangePlayerPopup opens"
sleep 1.2
click "$NEW_X" "$NEW_Y"
sleep 1.5
type_text "Marlin"
key Return
wait_for "Demo: new player Marlin is playing"
wait_for "Tank screen: ChangePlayerPopup closed with"
sleep 2.5
shot "$shots/new-player.png"

quit_game || exit $?
echo "hooks: done"
