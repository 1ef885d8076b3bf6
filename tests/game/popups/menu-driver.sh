#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: goes to the toolkit
# menu, opens each of its popups in turn (music, options, game mode, help, the fish view, the price
# error, the lost life) and closes it; after each the menu must be clean again, which a screenshot keeps, and its QUIT button must
# still take the last click, which ends the game.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=menu-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 1
shot "$shots/menu.png"

# The popups are centred: their corner at (312, 254), Ok of a one-button page at (200, 50).
click 752 200
wait_for "Demo: popup on screen MusicPopup"
sleep 0.5
shot "$shots/music.png"
click 512 304
wait_for "Demo: MusicPopup closed with Ok"
sleep 1.5
shot "$shots/music-closed.png"

click 880 120
wait_for "Demo: popup on screen OptionsPopup"
sleep 0.8
shot "$shots/options.png"
key Return
wait_for "Options: closed with Ok"
sleep 1.5
shot "$shots/options-closed.png"

click 512 200
wait_for "Demo: popup on screen GameModePopup"
sleep 0.5
shot "$shots/gamemode.png"
click 432 374
wait_for "Demo: game mode Timed"
sleep 1.5
shot "$shots/gamemode-closed.png"

key F1
wait_for "Demo: help shown"
sleep 1
shot "$shots/help.png"
click 512 384
wait_for "Demo: help closed"
sleep 1
shot "$shots/help-closed.png"

# The fish view: the first species, grown to its adult size, turned by a drag, and left.
click 132 372
wait_for "Fish view: species"
sleep 2
shot "$shots/fishview.png"
click 120 64
wait_for "Fish view: AdultFishButton"
sleep 1
# A click on the fish's body, left of the model's centre, plays its trick.
click 460 390
wait_for "Fish view: the clicked fish plays its trick" 10
drag 512 420 560 430 620 440
sleep 1
shot "$shots/fishview-adult.png"
click 904 64
wait_for "Fish view: closed"
sleep 1
shot "$shots/fishview-closed.png"

# The price error and the lost life, each answered and gone.
click 920 300
wait_for "Demo: PriceErrorPopup opens"
sleep 1
shot "$shots/priceerror.png"
click 512 304
wait_for "PriceErrorPopup: closed with Ok"
sleep 1.5
shot "$shots/priceerror-closed.png"
click 920 372
wait_for "Demo: LoseLifePopup opens"
sleep 1
shot "$shots/loselife.png"
click 422 304
wait_for "Demo: LoseLifePopup closed with"
sleep 1.5
shot "$shots/loselife-closed.png"

# QUIT takes its click: the game ends.
click 512 300
wait_for "Demo: quit pressed" 10
for _ in $(seq 1 "$(polls 30)"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
wait "$pid"
