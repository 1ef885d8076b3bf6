#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: the menu button of
# the tank's button column shows the main menu with its bubbles on their plate; the encyclopedia
# bubble opens the fish encyclopedia and Escape closes it over the menu; the screensaver bubble
# opens the screensaver's options and Escape closes them; the more-games bubble hands the other
# games' address to xdg-open (a stand-in first in PATH that only writes its argument down); the
# trophies bubble opens the trophies and Escape brings the tank back, whose menu button shows the
# menu again; the options bubble opens the options with their sliders drawn (no white patches) and
# Enter closes them; the exit button asks whether to leave, and Enter says yes, which saves the game and
# ends the program. Each step waits until the log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=mainmenu-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# The browser stand-in: the game finds xdg-open through PATH.
stub="$shots/bin"
opened="$shots/xdg-open.txt"
mkdir -p "$stub"
rm -f "$opened"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$opened" > "$stub/xdg-open"
chmod +x "$stub/xdg-open"
export PATH="$stub:$PATH"
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
click 970 240
wait_for "Tank screen: regime MainMenu shows"
sleep 2
shot "$shots/mainmenu.png"

# The encyclopedia over the main menu; Escape closes it and the menu stays.
click 232 330
wait_for "Demo: popup on screen FishipediaPopup"
sleep 1
shot "$shots/fishipedia.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Escape
wait_for "FishipediaPopup: closed with"
sleep 1.5
shot "$shots/fishipedia-back.png"

# The screensaver's options; Escape closes them over the menu.
click 512 190
wait_for "Tank screen: the screensaver options show"
wait_for "Demo: popup on screen SSOptionsPopup"
sleep 1
shot "$shots/screensaver.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Escape
wait_for "Screensaver options: closed with"
sleep 1.5
shot "$shots/screensaver-back.png"

# More games: the other games' address goes to the browser stand-in.
click 792 330
wait_for "Tank screen: more games at"
for _ in $(seq 1 "$(polls 10)"); do
    [ -s "$opened" ] && break
    sleep 0.1
done
[ -s "$opened" ] || fail "xdg-open was never asked to open the other games"
sleep 0.5
shot "$shots/moregames.png"

# The trophies; Escape closes them and the tank shows; its menu button brings the menu back.
click 372 330
wait_for "Tank screen: TrophiesPopup opens"
sleep 1
shot "$shots/trophies.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Escape
wait_for "Tank screen: TrophiesPopup closed with"
wait_for_times "Tank screen: regime Tank shows" 2
sleep 1.5
shot "$shots/trophies-back.png"
click 970 240
wait_for_times "Tank screen: regime MainMenu shows" 2
sleep 2

# The options from the menu's options bubble: both sliders' tracks show their picture, not a white
# patch (the sheet's frames must be bound through their atlas).
click 652 330
wait_for "Demo: popup on screen OptionsPopup"
sleep 1
shot "$shots/options.png"
for y in 284 334; do
    pixel=$(convert "$shots/options.png" -format "%[pixel:p{520,$y}]" info:)
    case "$pixel" in
    white | "srgb(255,255,255)" | "srgba(255,255,255,1)") fail "the slider track at (520, $y) of options.png is white" ;;
    esac
done
xdotool windowfocus --sync "$window" 2>/dev/null
key Return
wait_for "Options: closed with Ok"
sleep 1
click 928 40
wait_for "Demo: popup on screen SSExitPopup"
sleep 1
shot "$shots/exit.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Return
wait_for "Game saved to"
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the exit question"
wait "$pid"
