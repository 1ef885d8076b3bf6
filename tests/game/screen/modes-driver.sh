#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data whose new player
# starts with two decorations in the inventory, money and the rank that unlocks the second
# background. The design button opens the inventory: a coral is dragged from the strip into the
# tank and the tank's rock onto the strip; the wheel over the strip of two leaves it standing; the
# close button brings the tank back, and so does Escape on a second visit. The backgrounds button opens the list: an upgrade of the shown
# background is bought through its popup, the locked-no-more background is bought in the store and
# put in; Escape brings the tank back. Alt+F4 ends the game. Each step waits until the log shows
# that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=modes-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
shot "$shots/tank.png"

# The design mode: its first visit shows a tutorial step, which the next click ends.
click 970 480
wait_for "Tank screen: regime Design shows"
wait_for "Demo: tutorial step Inventar"
sleep 1
click 500 500
sleep 1
shot "$shots/design.png"
# The coral, the first of the strip, into the water.
drag 412 50 412 90 405 200 400 300 400 360
wait_for "Design panel: Decor_Coral goes into the tank"
sleep 1
shot "$shots/design-placed.png"
# The rock of the tank's floor onto the strip.
drag 265 180 265 150 300 100 320 70
wait_for "Design panel: Decor_Rock put into the inventory"
sleep 1
shot "$shots/design-putback.png"
# The wheel over the panel turns its strip, but two slots leave room to spare: down and up again,
# the first slot stays where it stands.
wheel_at 700 60 5 "Design panel: the wheel (-1) over the strip of 2 slots"
first=$(grep -aoE "Design panel: the wheel \(-1\) over the strip of 2 slots, the first heads for x -?[0-9]+" "$LOG" |
    tail -n 1 | grep -oE -- "-?[0-9]+$")
[ -n "$first" ] || fail "no place of the design strip's first slot in the log"
wheel_at 700 60 4 "Design panel: the wheel (1) over the strip of 2 slots, the first heads for x $first"
# The close button, then Escape on a second visit.
click 978 112
wait_for_times "Tank screen: regime Tank shows" 2
# Once the design regime is retired, the strip's decorations paused at its opening go on.
wait_for "decorations of the strip resumed"
sleep 1
click 970 480
wait_for_times "Tank screen: regime Design shows" 2
sleep 1.5
xdotool windowfocus --sync "$window" 2>/dev/null
key Escape
wait_for_times "Tank screen: regime Tank shows" 3
wait_for_times "decorations of the strip resumed" 2
sleep 1.5
shot "$shots/design-escaped.png"

# The backgrounds mode: the first visit's tutorial step ends with a click.
click 970 560
wait_for "Tank screen: regime Backgrounds shows"
wait_for "Demo: tutorial step Backgrounds"
sleep 1
click 500 500
sleep 1.5
shot "$shots/backgrounds.png"
# The first upgrade of the shown background, bought in its popup. The pointer rests on its button
# first, so that the coin spins when the click hands it over to the popup.
move 450 258
sleep 0.8
click 450 258
wait_for "Upgrade panel: WildWest_Dunes hands its coin on at frame"
wait_for "Upgrade popup: WildWest_Dunes goes on with the coin at frame"
wait_for "Tank screen: BackgroundUpgradeBuyPopup opens for WildWest_Dunes"
sleep 2.5
shot "$shots/upgrade-popup.png"
click 552 321
wait_for "Tank screen: BackgroundUpgradeBuyPopup closed"
wait_for "Upgrade panel: the coin of WildWest_Dunes goes on at frame"
sleep 2
shot "$shots/upgrade-bought.png"
# The second background: bought in the store, then put in.
click 587 70
wait_for "Demo: popup on screen Store"
sleep 2
shot "$shots/store.png"
click 572 203
wait_for "Demo: popup on screen InstallNewBackgroundPopup"
sleep 1.5
click 432 305
wait_for_times "Tank screen: regime Tank shows" 4
sleep 2
shot "$shots/background-applied.png"
# Back into the backgrounds mode and out by Escape.
click 970 560
wait_for_times "Tank screen: regime Backgrounds shows" 2
sleep 1.5
xdotool windowfocus --sync "$window" 2>/dev/null
key Escape
wait_for_times "Tank screen: regime Tank shows" 5
sleep 1

quit_game
