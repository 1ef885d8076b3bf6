#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data with the developer
# keys on: passes the load screen, offers the free coins with the "s" key, opens the other-games
# popup from the free-coin button and closes it with Escape, takes the landing net (its first-use
# hint shows), puts it back, opens the free decoration's popup from the store and closes it (the
# store comes back, and is closed), goes into a hidden-object level, opens its help page with F1 and
# closes it with a click, and ends the game with Alt+F4. Each step waits until the log shows that the step
# before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=othergames-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

wait_for "Brinemoor demo data loaded"
sleep 2.5
click 512 384
wait_for "Demo: the tank screen shows"
sleep 1.5

# The free-coin offer: its button comes down at the top of the tank.
xdotool windowfocus --sync "$window" 2>/dev/null
key s
sleep 1.5
shot "$shots/freecoin.png"
click 600 700
wait_for "Tank screen: OtherGamesPopup opens"
sleep 1.5
shot "$shots/othergames.png"
key Escape
wait_for "Tank screen: OtherGamesPopup closed with"
sleep 1
shot "$shots/othergames-closed.png"

# The landing net: its first-use hint follows the cursor until the first sale.
click 248 56
sleep 0.8
move 512 400
sleep 0.8
shot "$shots/landingnet.png"
xdotool click 3
sleep 0.3
key Escape
sleep 1

# The store's free decoration (the test's copy of the data offers the first one free): its popup
# opens over the tank; Escape without a tried game closes it and brings the store back.
click 970 400
wait_for "Store: open"
sleep 1.5
click 462 538
sleep 1.5
click 182 400
wait_for "Tank screen: FreeItemPopup opens"
sleep 1.5
shot "$shots/freeitem.png"
key Escape
wait_for "Tank screen: FreeItemPopup closed with"
wait_for_times "Store: open" 2
sleep 1.5
shot "$shots/freeitem-closed.png"
click 994 556
wait_for_times "Store: closed" 2
sleep 1

# The hidden-object help page.
enter_hidden_object_level "$data"
sleep 2
key F1
wait_for "ISpy: the help page opens" 10
sleep 1
shot "$shots/ispyhelp.png"
click 512 384
wait_for "ISpy: the help page is closed" 10
sleep 0.5

quit_game
