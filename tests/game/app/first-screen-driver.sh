#!/usr/bin/env bash
# Runs inside the test display, as a player would: starts the program on the data folder, waits
# for the load screen's click-to-continue (the log says when), takes a screenshot, clicks, waits
# for the tank screen, takes one of it, goes to the toolkit menu with the tank screen's menu button,
# takes another, and ends the game with Alt+F4.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
"$program" "$data" &
pid=$!

wait_for_log() {
    for _ in $(seq 1 1200); do
        grep -q "$1" "$log" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

fail() {
    echo "first-screen-driver: $1" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 2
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
wait_for_log "Brinemoor demo data loaded" || fail "loading never ended"
# The bar has eased to its end and the click-to-continue text has faded in.
sleep 2.5
import -window "$window" "$shots/loadscreen.png" || fail "no screenshot of the load screen"
xdotool mousemove --window "$window" 512 384 click 1
wait_for_log "Load screen removed" || fail "the click did not lead to the first screen"
wait_for_log "Demo: the tank screen shows" || fail "the tank screen did not show"
sleep 1
import -window "$window" "$shots/tankscreen.png" || fail "no screenshot of the tank screen"
xdotool mousemove --window "$window" 976 48 click 1
wait_for_log "Demo: the toolkit menu shows" || fail "the menu button did not lead to the toolkit menu"
sleep 1
import -window "$window" "$shots/firstscreen.png" || fail "no screenshot of the toolkit menu"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
wait "$pid"
