#!/usr/bin/env bash
# Runs inside the test display, as a player would: from the tank screen to the toolkit menu and
# the extras screen, whose small "More games" bubble opens the more-games pages; hovers the first
# game until its tooltip shows, clicks it, turns to the second page with its dot, clicks a game
# there, comes back with the arrow, presses the site button and leaves with the back button.
# Links open through a stand-in xdg-open put first on PATH, which notes each address in a file;
# no browser starts.
# Arguments: program, data folder, log file, screenshot folder, file of opened addresses. Exit
# code: the program's, 3 when a step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
opened=$5
mkdir -p "$shots"
DRIVER_NAME=moregames-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"

stand_in=$(mktemp -d)
cat >"$stand_in/xdg-open" <<STANDIN
#!/bin/sh
echo "\$1" >>"$opened"
STANDIN
chmod +x "$stand_in/xdg-open"
rm -f "$opened"
export PATH="$stand_in:$PATH"

# Waits until the stand-in has been asked for the address.
wait_for_opened() {
    local tries=$(polls 20)
    while ! grep -qxF "$1" "$opened" 2>/dev/null; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "never opened $1"
        sleep 0.1
    done
}

start_game "$program" "$data"
pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 0.5
click 132 300
wait_for "Extras: the extras screen shows"
sleep 1
shot "$shots/extras.png"
click 64 394
wait_for "Extras: the more games show"
wait_for "More games: 2 pages"
sleep 1
# The first game's bubble (130, 420) is in the upper half: its tooltip hangs below it.
move 220 510
sleep 1
shot "$shots/moregames-tooltip.png"
click 220 510
wait_for "More games: Brackenfin Bay chosen"
wait_for_opened "https://example.org/brinemoor/games/brackenfin"
sleep 0.3
click 497 40
wait_for "More games: page 2 of 2"
sleep 1.2
shot "$shots/moregames-2.png"
# Two games on the second page (the third has no link): the second at (594, 280).
click 684 370
wait_for "More games: Tidewick Tower chosen"
wait_for_opened "https://example.org/brinemoor/games/tidewick"
click 980 324
wait_for "More games: page 1 of 2"
sleep 1.2
shot "$shots/moregames-1.png"
click 890 44
wait_for "More games: the site link moregames opens"
wait_for_opened "https://example.org/brinemoor/games"
sleep 0.3
click 64 64
wait_for "Extras: the more games closed"
sleep 0.5
shot "$shots/extras-again.png"
quit_game
code=$?
rm -rf "$stand_in"
exit $code
