#!/usr/bin/env bash
# Runs inside the test display, as a player would: buys one item of every store tab through the
# window. Passes the load screen, then: the first fish (into the tank), the first decoration of
# the decorations tab and the first plant of the plants tab (each carried out of the store and
# placed in the tank with a click), the second background (bought, then put into the tank through
# the install question), the second aquarium (bought, it flies to the screen's middle); then the
# first background, owned, goes into the new tank through its question, and the first aquarium,
# owned, is gone back to through its question. In between
# it clicks a locked fish, which says the rank it needs, and it takes a screenshot of every tab,
# of each buy popup and of the tank after each purchase. Each step waits until the log shows that
# the step before it landed; message boxes go to the log (BRINEMOOR_MESSAGE_BOXES=log). The names
# of a fish card and of a tab show as tooltips while the mouse rests on them.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=store-tabs-driver
LOG=$log
export BRINEMOOR_MESSAGE_BOXES=log
. "$(dirname "$0")/../../support/window-driver.sh"

# Design coordinates (y up): the tank screen's store button; the store's tabs (aquariums, fish,
# decorations, plants, backgrounds); the cards: slot s, row r of a list at (182 + 160 s, 400 - 150 r),
# the backgrounds' list 7 right and 8 up; the buy popup's buy button; the install question's Ok.
STORE_BUTTON_X=970
STORE_BUTTON_Y=400
tab_x() { echo $((162 + 150 * $1)); }
TAB_Y=538
BUY_X=572
BUY_Y=202

# The store button is pressed once the tank's panels have settled: they hide when the player has
# been idle a while, and a press while they come back is not taken.
open_store() {
    local opening
    opening=$(log_count "Store: opening")
    press_when_settled Tank "$STORE_BUTTON_X" "$STORE_BUTTON_Y"
    wait_for_times "Store: open" $((2 * opening + 2))
    sleep 1.0
}

# Clicks a tab and shoots the store once the tab's name has shown over it, faded in (a quarter
# second of game time after its line), as the references show it: a fixed wait took the shot before
# the name or halfway through its fade on a busy machine.
shoot_tab() {
    local shown
    shown=$(log_times "Tooltip shows: StoreBookmarkTooltip")
    click "$(tab_x "$1")" "$TAB_Y"
    wait_for_times "Tooltip shows: StoreBookmarkTooltip" $((shown + 1))
    sleep 0.6
    shot "$2"
}

# Waits for the n-th closing of the store since the start.
closed_store() {
    wait_for_times "Store: closed" "$1"
    sleep 1.0
}

start_game "$program" "$data"
pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5

# The fish.
open_store
shot "$shots/tab-fish.png"
# The wheel scrolls the list on and back.
xdotool click 5
sleep 0.8
xdotool click 4
sleep 0.8
# A locked fish (rank 7 needed; the player has rank 3): its card says so, and a click shakes it.
click 662 250
wait_for "Store: Fish 7 needs rank 7"
sleep 0.3
shot "$shots/locked.png"
# The first fish's name over its card while the mouse rests on it, a tab's name over the tab.
move 180 390
move 182 400
wait_for "Tooltip: SpeciesFish_0"
sleep 1.0
shot "$shots/tooltip-fish.png"
move "$(tab_x 2)" "$TAB_Y"
wait_for "Tank screen: tooltip StoreBookmarkBeauty"
sleep 1.2
shot "$shots/tooltip-tab.png"
click 182 400
sleep 1.0
# The popup's female button.
click 374 210
sleep 0.3
shot "$shots/popup-fish.png"
click "$BUY_X" "$BUY_Y"
wait_for "Store: fish 0 bought for"
closed_store 1
wait_for "Demo: a new fish appeared in the tank"
sleep 1.0
shot "$shots/bought-fish.png"

# A decoration, carried out of the store and put down in the tank.
open_store
shoot_tab 2 "$shots/tab-decorations.png"
click 182 400
sleep 1.0
shot "$shots/popup-decoration.png"
click "$BUY_X" "$BUY_Y"
wait_for "Store: Beauty "
closed_store 2
move 300 300
sleep 0.5
shot "$shots/carried-decoration.png"
put_down 300 260
sleep 1.0
shot "$shots/bought-decoration.png"

# A plant, the same way.
open_store
shoot_tab 3 "$shots/tab-plants.png"
click 182 400
sleep 1.0
click "$BUY_X" "$BUY_Y"
wait_for "Store: Plant "
closed_store 3
move 700 300
sleep 0.5
put_down 700 260
sleep 1.0
shot "$shots/bought-plant.png"

# The second background: bought, then put in through the install question.
open_store
shoot_tab 4 "$shots/tab-backgrounds.png"
click 189 258
sleep 1.0
shot "$shots/popup-background.png"
click "$BUY_X" "$BUY_Y"
wait_for "Store: background "
wait_for "Demo: popup on screen InstallNewBackgroundPopup"
sleep 1.0
shot "$shots/install-background.png"
key Return
wait_for "goes into the tank"
closed_store 4
wait_for "Demo: the new background is in place"
sleep 1.0
shot "$shots/bought-background.png"
# The new background opens the tank's backgrounds mode; Escape brings the tank back.
key Escape
wait_for "Demo: the backgrounds panel closed"
sleep 1.0

# The second aquarium.
open_store
shoot_tab 0 "$shots/tab-aquariums.png"
click 182 250
sleep 1.0
shot "$shots/popup-tank.png"
click "$BUY_X" "$BUY_Y"
wait_for "Store: tank 2 bought for"
closed_store 5
sleep 1.5
shot "$shots/bought-tank.png"

# The owned things: the owned background that the new tank does not show (it got one of the two at
# random) is put in through its question, and the first aquarium (bought, not the one shown) is gone
# back to through its question. A click on the background in use only ticks it.
open_store
click "$(tab_x 4)" "$TAB_Y"
sleep 1.2
asked=""
for y in 408 258; do
    click 189 "$y"
    for _ in $(seq 1 "$(polls 5)"); do
        [ "$(log_count "Demo: popup on screen InstallThisBackgroundPopup")" -gt 0 ] && asked=yes && break
        sleep 0.1
    done
    [ -n "$asked" ] && break
done
[ -n "$asked" ] || fail "no owned background asked to be put in"
sleep 0.5
shot "$shots/install-owned-background.png"
key Return
wait_for "Store: the owned background "
closed_store 6
open_store
click "$(tab_x 0)" "$TAB_Y"
sleep 1.2
click 182 400
wait_for "Demo: popup on screen InstallThisTankPopup"
sleep 0.5
key Return
wait_for "Store: over to tank 1"
closed_store 7
wait_for_times "Demo: the tank opens in state" 2
sleep 1.5
shot "$shots/back-in-tank-1.png"

quit_game
