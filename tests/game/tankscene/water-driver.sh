#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data: in the tank, a shot
# of the still water, then the left button held down in the open water above the floor and dragged
# across it; shots while the ripples spread. With the water effect on they bend the picture behind
# them, without it the click leaves a ring on the glass (a drag makes no more of them). Last, stars
# and coins fall from the middle of the screen, slowed down, and shots follow their trails.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=water-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a script error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
# Slows the game almost to a stop until no fish is within 150 pixels of the point given (a press on
# a fish clicks the fish, not the water), at the normal speed in between; the game is left at the
# slowest speed.
slow_down_with_open_water_at() {
    for attempt in $(seq 1 15); do
        game_speed 5 10
        sleep 0.2
        fish_boxes >"$shots/fish-near-press.txt"
        if [ -s "$shots/fish-near-press.txt" ] && awk -v x="$1" -v y="$2" \
            '($1 - x) ^ 2 + ($2 - y) ^ 2 < 150 ^ 2 { near = 1 } END { exit near }' "$shots/fish-near-press.txt"; then
            return 0
        fi
        echo "water-driver: a fish swims near $1, $2 (attempt $attempt)"
        game_speed 4 6
        sleep 1
    done
    fail "a fish stayed near $1, $2"
}

start_game "$program" "$data"

wait_for "Tank: the water effect is"
enter_tank
# The kit's game_speed: from the normal speed two steps down are three tenths.
# The still water, taken while no fish swims over the rock and the shell on the floor (the test
# compares that part of both qualities' pictures): with the game slowed almost to a stop the key
# B tells where each fish is; a shot with a fish there is taken again a little later.
for attempt in $(seq 1 15); do
    game_speed 5 10
    sleep 0.2
    fish_boxes >"$shots/still-fish.txt"
    move 40 700
    # The box's lines are drawn while B is held: the shot waits for the next frames without them.
    sleep 0.3
    shot "$shots/still.png"
    # The rock and the shell: x 190 to 530, 128 to 248 from the bottom; a fish reaches about 60
    # pixels round its point.
    game_speed 4 6
    if [ -s "$shots/still-fish.txt" ] &&
        awk '$1 > 130 && $1 < 590 && $2 > 68 && $2 < 308 { over = 1 } END { exit over }' "$shots/still-fish.txt"; then
        echo "water-driver: the still water taken at attempt $attempt"
        break
    fi
    sleep 1
done

# The click's ring lives 0.9 s of game time, 9 s at a tenth of the speed: shots are taken until
# then, so that they cover its life even when each one takes seconds on a busy machine.
# From the slowest speed two steps up are a tenth.
slow_down_with_open_water_at 180 560
game_speed 4 2
move 180 560
xdotool mousedown 1
wait_for "Demo: the water ripples at" 5
shots_for "$shots/click" 10 8 40
xdotool mouseup 1
# The drag at the normal speed, from a second press at the same point.
slow_down_with_open_water_at 180 560
game_speed 4 6
ripples=$(log_count "Demo: the water ripples at")
move 180 560
xdotool mousedown 1
wait_for_times "Demo: the water ripples at" $((ripples + 1))
for x in $(seq 200 25 720); do
    xdotool mousemove --window "$window" "$x" $((768 - 560))
    sleep 0.02
done
shot "$shots/ripples.png"
xdotool mouseup 1
sleep 0.3
shot "$shots/ripples-after.png"

# Experience stars and a purse of coins (the developer keys 9 and 8) fall from the middle of the
# screen at three tenths of the speed: shots while they shed their trails of sparks on the way
# down (the stars set out half a second after the coins).
game_speed 5 2
trails=$(log_count "the particle effect StarTrace")
xdotool windowfocus --sync "$window" 2>/dev/null
key 9
key 8
wait_for_times "the particle effect StarTrace" $((trails + 2))
shots_for "$shots/fall" 4 4 12
game_speed 4 2
quit_game
