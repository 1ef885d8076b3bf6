#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data in developer mode:
# takes the landing net and presses a swimming fish with it (where the developer key B says the
# fish is, with the game slowed almost to a stop); the sell-fish question opens with the price,
# Escape keeps the fish. The net again on a fish, and its Ok button sells it: the fish leaves the
# tank, its coins fall and are collected with the plain cursor. Alt+F4 ends the game. Each step
# waits until the log shows that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=sellfish-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a script error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

pass_load_screen
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5

# The question stands open: it opened once more than it closed.
question_open() {
    [ "$(log_count "Tank screen: SellFishPopup opens")" -gt "$(log_count "Tank screen: SellFishPopup closed with")" ]
}
# The pointer goes to the fish while the game stands almost still; the normal speed comes back
# there (the wheel over the water) just before the press, so the question opens at the normal
# speed, and the fish moves only a frame or two meanwhile.
quick_click() {
    xdotool mousemove --window "$window" "$1" $((768 - $2))
    sleep 0.08
    xdotool keydown ctrl
    xdotool click --repeat 6 --delay 5 4
    xdotool keyup ctrl
    xdotool mousedown 1 mouseup 1
}
# Takes the landing net and presses a fish with it until the question stands open; prints the
# name of the fish pressed last. On a busy machine the question comes a while after the press: the
# net is put back (a right click, which would also answer the question) only once a load-scaled
# second has passed without it.
net_a_fish() {
    local attempt fx fy fname
    for attempt in $(seq 1 40); do
        click 248 56
        sleep 0.5
        game_speed 5 10
        read -r fx fy fname <<<"$(ask_fish)"
        if [ -n "${fx:-}" ] && [ "$fx" -gt 20 ] && [ "$fx" -lt 900 ] && [ "$fy" -gt 100 ] && [ "$fy" -lt 660 ]; then
            echo "sellfish-driver: attempt $attempt nets $fname at $fx, $fy" >&2
            quick_click "$fx" "$fy"
        else
            game_speed 4 6
        fi
        for _ in $(seq 1 "$(polls 1)"); do
            question_open && break
            sleep 0.1
        done
        if question_open; then
            echo "$fname"
            return 0
        fi
        # The net goes back on its button when no fish was caught.
        xdotool click 3
        sleep 0.3
    done
    fail "no fish was caught with the landing net"
}

# The first catch: the question with its price; Escape keeps the fish.
kept=$(net_a_fish)
sleep 1.5
move 40 700
sleep 0.3
shot "$shots/question.png"
xdotool windowfocus --sync "$window" 2>/dev/null
key Escape
wait_for "Tank screen: SellFishPopup closed with Cancel"
echo "sellfish-driver: kept $kept"
sleep 1

# The second catch: its Ok button sells the fish.
sold=$(net_a_fish)
sleep 1.5
move 40 700
sleep 0.3
shot "$shots/question-2.png"
click 432 305
wait_for "Tank screen: SellFishPopup closed with Ok"
echo "sellfish-driver: sold $sold"
echo "Sold fish: $sold" >"$shots/sold.txt"
sleep 1
shot "$shots/sold.png"

# The plain cursor collects the coins of the sale where they fell (short of the play button).
click 72 56
sleep 0.5
booked() { [ "$(log_count "coins booked")" -gt 0 ]; }
for pass in 1 2 3 4; do
    for y in 120 160 200 240 280; do
        for x in $(seq 120 36 820); do
            move "$x" "$y"
            xdotool mousedown 1
            xdotool mouseup 1
        done
    done
    for _ in $(seq 1 200); do
        booked && break 2
        sleep 0.1
    done
done
wait_for "coins booked" 30
sleep 2
shot "$shots/paid.png"
quit_game
