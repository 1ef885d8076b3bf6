#!/usr/bin/env bash
# Runs inside the test display: starts the program on a data folder whose start script fails,
# waits for the error box, checks that it fits the game's window (1024 x 768), takes its
# screenshot, closes it with Return and waits for the program to end by itself.
# Arguments: program, data folder, log file, screenshot file. Exit code: the program's.
set -u
program=$1
data=$2
LOG=$3
screenshot=$4
DRIVER_NAME=start-errors-driver
. "$(dirname "$0")/../../support/window-driver.sh"
"$program" "$data" &
pid=$!
# The box's title is a UTF-8 text property that xdotool's search does not read: the window tree
# names it.
find_box() { xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Error\":" { print $1; exit }'; }
box=""
for _ in $(seq 1 "$(polls 60)"); do
    box=$(find_box)
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its error box appeared"
    sleep 0.1
done
[ -n "$box" ] || fail "the error box never appeared"
# The box is mapped and laid out once its size stops changing, and drawn.
wait_box_drawn "$box"
eval "$(xdotool getwindowgeometry --shell "$box")"
echo "$DRIVER_NAME: the error box is $WIDTH x $HEIGHT"
import -window root "$screenshot" || fail "no screenshot $screenshot"
[ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] || fail "the error box is $WIDTH x $HEIGHT, larger than the window"
close_box "$box"
wait_ended "$pid" 60 || fail "the program did not end after its error box"
wait "$pid"
