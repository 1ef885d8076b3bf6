#!/usr/bin/env bash
# Runs inside the test display on a copy of the demo data in developer mode: in the tank, food is
# poured low in the water, so that the fish swim down to the floor; then, a few times, the game is
# slowed almost to a stop, the key B tells where each fish and its shadow are (the box's log line)
# and a screenshot is taken. Each shot's
# fish go to frames.txt in the screenshot folder: shot, fish name, height over the floor, the
# shadow's point and the fish's point (pointer coordinates, from the bottom).
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=shadow-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a script error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

wait_for "Brinemoor demo data loaded"
sleep 2.5
click 512 384
wait_for "Demo: the tank screen shows"
wait_for "Tank screen: regime Tank shows"
sleep 1.5
click 160 56
sleep 0.5
click 480 290
wait_for "FoodPanel: 3 food pieces at" 10
move 40 700
: >"$shots/frames.txt"
# In developer mode Ctrl and the mouse wheel set the game's speed: at the slowest (a hundredth) the
# fish hold still between the box's log line and the shot; between shots they swim at full speed.
# Ten steps down reach the slowest from anywhere; six up from there are the normal speed.
game_speed() {
    xdotool keydown ctrl
    xdotool click --repeat "$2" --delay 30 "$1"
    xdotool keyup ctrl
}
move 60 450
# Shots until six of them have a fish low over the floor (below 170), at most 40.
low=0
for frame in $(seq 1 40); do
    game_speed 5 10
    sleep 0.2
    before=$(log_count "Fish: developer box of")
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool keydown b
    for _ in $(seq 1 "$(polls 5)"); do
        [ "$(log_count "Fish: developer box of")" -gt "$before" ] && break
        sleep 0.05
    done
    xdotool keyup b
    # The box's lines are drawn while B is held: the shot waits for the next frames without them.
    sleep 0.3
    shot "$shots/frame-$frame.png"
    grep -oE "Fish: developer box of [^<;]* at -?[0-9]+, -?[0-9]+; height -?[0-9]+, shadow at -?[0-9]+, -?[0-9]+" \
        "$LOG" | tail -n +$((before + 1)) |
        sed -E "s/Fish: developer box of (.*) at (-?[0-9]+), (-?[0-9]+); height (-?[0-9]+), shadow at (-?[0-9]+), (-?[0-9]+)/frame-$frame \\1 \\4 \\5 \\6 \\2 \\3/" \
            >"$shots/frame-$frame.txt"
    cat "$shots/frame-$frame.txt" >>"$shots/frames.txt"
    awk '$3 < 170 { found = 1 } END { exit !found }' "$shots/frame-$frame.txt" && low=$((low + 1))
    [ "$low" -ge 6 ] && break
    game_speed 4 6
    sleep 0.4
done
quit_game
