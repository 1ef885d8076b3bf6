#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen with a click, opens the
# store with the tank screen's store button, clicks the first fish, buys it with the popup's buy
# button, waits until the store has closed and the fish has come into the tank (screenshot),
# opens the store again, double-clicks the same fish, which opens its popup once, tries to buy
# it with the coins left (the popup refuses it, screenshot), closes the popup with its no button
# and the store with its close button; buys the store's first decoration with the developer's
# B and wheel, opens the store and closes it over the fish's popup, which goes at once, the
# decoration handed over, and puts it into the tank; ends the game with Alt+F4. Each step waits until the log shows that the step before it landed.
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
MALE_X=318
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
# A double click on the card: its second press counts as one more press, which the popup that
# the first click opened takes for its own; the popup opens once.
move "$FISH_X" "$FISH_Y"
xdotool click --repeat 2 --delay 120 1
wait_for "Store: a double click presses once more"
wait_for_times "Store: the buy popup opens for Fish 0" 2
sleep 0.8
click "$BUY_X" "$BUY_Y"
wait_for "Store: not enough money for Fish 0"
sleep 0.5
shot "$shots/refused.png"
sleep 1.0
click "$NO_X" "$NO_Y"
sleep 0.8
click "$CLOSE_X" "$CLOSE_Y"
wait_for_times "Store: closed" 2
sleep 1.0

# Developer mode: B held and the wheel turned up over the water buy the store's first decoration
# as its buy button would, the store closed. The store hands it to the tank when it next closes
# (here by its close button); then it follows the mouse, and a click puts it in.
move 512 420
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool keydown b
xdotool click 4
xdotool keyup b
wait_for "Store: Beauty Decor_Rock taken to the tank"
press_when_settled Tank "$STORE_BUTTON_X" "$STORE_BUTTON_Y"
# "Store: opening" holds "Store: open" too: two a visit.
wait_for_times "Store: open" 6
sleep 1.0
# The store closed while a buy popup is open takes the popup with it at once.
click "$FISH_X" "$FISH_Y"
wait_for_times "Store: the buy popup opens for Fish 0" 3
sleep 0.5
click "$CLOSE_X" "$CLOSE_Y"
wait_for "Store: the buy popup of Fish 0 closes at once"
wait_for_times "Store: closed" 3
move 520 330
sleep 0.5
click 512 300
wait_for "Tank: the decoration Decor_Rock placed for 40 coins"
sleep 1.0
shot "$shots/developer-decoration.png"

quit_game
