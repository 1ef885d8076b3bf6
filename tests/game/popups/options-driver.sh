#!/usr/bin/env bash
# Runs inside the test display, as a player would, twice on one user folder: the first run passes
# the load screen, goes from the tank screen to the toolkit menu, opens the options popup there,
# sets the music volume on its slider, switches to full screen, keeps the values with Enter and
# quits with Alt+F4; the second run only starts and quits, so its log shows the settings it
# started with.
# Arguments: program, data folder, log file. Exit code: the program's, 3 when a step never landed.
set -u
program=$1
data=$2
log=$3

run() {
    "$program" "$data" &
    pid=$!
    # A search that meets a window closing under it fails at once with BadWindow, so it is
    # asked again until the window is there.
    window=""
    for _ in $(seq 1 600); do
        window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the window never appeared"
}

fail() {
    echo "options-driver: $1" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 3
}

wait_for() {
    for _ in $(seq 1 600); do
        [ -f "$log" ] && grep -qF -- "$1" "$log" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\""
        sleep 0.1
    done
    fail "the log never showed \"$1\""
}

quit() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
    wait "$pid"
}

# Design coordinates have y up; the window's have y down.
move() { xdotool mousemove --window "$window" "$1" $((768 - $2)); sleep 0.15; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.15; }

run
wait_for "Brinemoor demo data loaded"
sleep 2.5
click 512 384
wait_for "Load screen removed"
# The first screen is the tank's: its menu button leads to the toolkit menu.
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 0.5
click 880 120
wait_for "Demo: popup on screen OptionsPopup"
sleep 0.8
# A quarter along the music slider's track, then the full-screen check box.
click 482 434
sleep 0.3
click 312 371
wait_for "Options: OptionsFullScreen is now true"
sleep 1.5
xdotool key Return
wait_for "Options: closed with Ok"
sleep 0.5
quit
status=$?
[ "$status" -eq 0 ] || exit "$status"
cp "$log" "$log.first"

run
wait_for "Options at start:"
sleep 1
quit
