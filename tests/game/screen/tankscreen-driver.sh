#!/usr/bin/env bash
# Runs inside the test display, as a player would: passes the load screen with a click, waits for
# the tank screen, clicks the food button and then the water, takes a screenshot while the food
# falls, waits, puts the jar back, takes another, and ends the game with Alt+F4. Each step waits until the log shows
# that the step before it has landed.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
"$program" "$data" &
pid=$!

fail() {
    echo "tankscreen-driver: $1" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 3
}

wait_for() {
    for _ in $(seq 1 600); do
        grep -qF -- "$1" "$log" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\""
        sleep 0.1
    done
    fail "the log never showed \"$1\""
}

# A search that meets a window closing under it fails at once with BadWindow, so it is

# asked again until the window is there.

window=""

for _ in $(seq 1 600); do

    window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)

    [ -n "$window" ] && break

    sleep 0.1

done
[ -n "$window" ] || fail "the window never appeared"

# Design coordinates have y up; the window's have y down.
move() { xdotool mousemove --window "$window" "$1" $((768 - $2)); sleep 0.15; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.1; }

wait_for "Brinemoor demo data loaded"
sleep 2.5
click 512 384
wait_for "Demo: the tank screen shows"
# The tools slide in.
sleep 1.5
import -window "$window" "$shots/tank.png" || fail "no screenshot of the tank screen"
click 160 56
sleep 0.5
click 520 480
# 40 pixels below the mouse (y up); the window row maps to one design row either way.
wait_for "FoodPanel: 3 food pieces at (520, 4"
sleep 0.3
import -window "$window" "$shots/pour.png" || fail "no screenshot of the pour"
sleep 0.4
import -window "$window" "$shots/pour2.png" || fail "no screenshot of the pour"
# The fish takes the pieces within seconds; the jar goes back to its button.
sleep 5.6
click 160 56
sleep 0.5
import -window "$window" "$shots/later.png" || fail "no screenshot after the pour"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
wait "$pid"
