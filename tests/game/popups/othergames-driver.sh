#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data with the developer
# keys on: passes the load screen, offers the free coins with the "s" key, opens the other-games
# popup from the free-coin button, slides its banners with its arrows and closes it with Escape,
# opens it again and tries the banner's game with Enter (the popup closes itself), takes the landing net (its first-use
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
# The desktop's opener of links, as the game finds it on the PATH: this one notes the address.
mkdir -p "$shots/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened.txt"\n' "$shots" >"$shots/bin/xdg-open"
chmod +x "$shots/bin/xdg-open"
export PATH="$shots/bin:$PATH"
start_game "$program" "$data"

# Presses the free-coin button until the other-games popup has opened the given number of times:
# on a busy machine the button takes a press only once it has come down, or come back after the
# popup before closed.
open_other_games() {
    for _ in $(seq 1 8); do
        # From aside onto the button: a move over the tank also brings back panels hidden for idling.
        move 120 560
        click 52 644
        for _ in $(seq 1 "$(polls 3)"); do
            [ "$(log_count "Tank screen: OtherGamesPopup opens")" -ge "$1" ] && return 0
            sleep 0.1
        done
    done
    fail "the log never showed \"Tank screen: OtherGamesPopup opens\" $1 times"
}

pass_load_screen
wait_for "Demo: the tank screen shows"
sleep 1.5

# The free-coin offer: its button comes down at the top left, under the money counter.
xdotool windowfocus --sync "$window" 2>/dev/null
key s
sleep 1.5
shot "$shots/freecoin.png"
open_other_games 1
wait_for "Other games: banner thornvale-2 shows (3 in all)"
sleep 1.5
shot "$shots/othergames.png"
# The arrows beside the banner: the next one slides in from the right, the one before from the
# left; before the first comes the last. The developer's offer names no banner of the list, so
# the first step right goes to the first banner.
click 684 330
wait_for "Other games: banner thornvale-2 slides in from the right"
wait_for_times "Other games: banner thornvale-2 shows" 2
sleep 0.3
click 684 330
wait_for "Other games: banner skerrowin slides in from the right"
sleep 0.15
shot "$shots/othergames-sliding.png"
wait_for "Other games: banner skerrowin shows"
sleep 0.3
shot "$shots/othergames-right.png"
click 340 330
wait_for "Other games: banner thornvale-2 slides in from the left"
wait_for_times "Other games: banner thornvale-2 shows" 3
sleep 0.3
click 340 330
wait_for "Other games: banner lanternmoss-banner slides in from the left"
wait_for "Other games: banner lanternmoss-banner shows"
sleep 0.3
shot "$shots/othergames-last.png"
key Escape
wait_for "Tank screen: OtherGamesPopup closed with"
sleep 1
shot "$shots/othergames-closed.png"
# Opened again, its Try tries the banner's game: the link goes to the desktop's opener (the
# test's own, which notes it), and the popup closes by itself.
open_other_games 2
wait_for_times "Other games: banner thornvale-2 shows (3 in all)" 2
sleep 1.5
xdotool windowfocus --sync "$window" 2>/dev/null
key Return
wait_for "Other games: the link thornvale-2 is tried"
wait_for "Tank screen: OtherGamesPopup closed with Cancle"
sleep 1
shot "$shots/othergames-tried.png"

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
