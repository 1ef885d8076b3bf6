#!/usr/bin/env bash
# Runs inside the test display: starts the program on the toolkit layer and works every control
# from outside (real X pointer, key and wheel events through SDL), each step once the log shows
# that the step before it has landed. Exit code: the program's, 3 when a step never landed.
set -u
program=$1
data=$2
log=$3
DRIVER_NAME=toolkit-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# The toolkit's log lines are HTML-escaped and may wrap: they are matched with blanks folded, the
# given number of times.
wait_for() { wait_for_times "$1" "${2:-1}"; }
start_game "$program" "$data"
wait_for "toolkit layer pushed: true"
wait_for "panel demoPanel state 2"

click 120 560
wait_for "message okButton up"
click 260 560
wait_for "message lockedButton inactive_down"
xdotool key Return
wait_for "message lockedButton up"

xdotool type "Ab"
wait_for "edit box playerName text [Ab]"
xdotool key BackSpace
wait_for "edit box playerName text [A]"

# Drag the slider's thumb from the middle well past the right end.
move 700 530
xdotool mousedown 1
sleep 0.15
move 760 530
move 840 530
xdotool mouseup 1
wait_for "slider volume value 1.00"

click 360 420
wait_for "list shelf index 1"
move 240 420
xdotool click 5
wait_for "list shelf index 2"
xdotool click 4
wait_for "list shelf index 1" 2
# Dragging the items two steps to the left and letting go slowly lands on the nearest item.
move 300 420
xdotool mousedown 1
sleep 0.15
move 280 420
move 220 420
move 160 420
sleep 0.3
xdotool mouseup 1
wait_for "list shelf index 3"

# Take the first item of the strip and drop it behind the second.
move 710 420
xdotool mousedown 1
sleep 0.3
wait_for "insertable list strip gap 0"
move 760 420
move 800 420
sleep 0.3
wait_for "insertable list strip gap 1"
xdotool mouseup 1
wait_for "insertable list strip dropped an item; slots 2"

move 540 270
sleep 0.2
click 540 270
wait_for "message mode2"

# The popup of the popup file: its check box, then Enter on its "Ok".
move 900 700
click 900 700
wait_for "popup on screen DemoPopup"
sleep 0.8
move 512 384
click 512 384
wait_for "message SwitchCheckbox MusicOn"
xdotool key Return
wait_for "popup closed DemoPopup result Ok"

# Again, closed by a click outside it.
sleep 0.5
click 900 700
wait_for "popup on screen DemoPopup" 2
sleep 0.8
click 950 300
wait_for "popup closed DemoPopup result Cancel"

# The name popup refuses an empty name, the click outside and a path separator.
sleep 0.5
click 900 700
wait_for "popup on screen NewPlayerNamePopup"
sleep 0.8
xdotool key Return
wait_for "message NewPlayerNamePopupOk up"
click 950 300
sleep 0.3
xdotool type "Zed/"
sleep 0.3
xdotool key Return
wait_for "popup closed NewPlayerNamePopup result Ok name [Zed]"

# The money counter and the panel's disappearance, then the help screen closed by F1.
sleep 0.5
click 900 700
wait_for "money counter finished after"
wait_for "panel demoPanel disappearance finished"
click 900 700
wait_for "help shown"
sleep 0.3
xdotool key F1

for _ in $(seq 1 "$(polls 10)"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "toolkit-driver: the program did not end after F1" >&2
    kill "$pid"
fi
wait "$pid"
