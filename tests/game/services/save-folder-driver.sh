#!/usr/bin/env bash
# One game per save folder, through the window. A first game runs on the data home WORK; second
# starts through other spellings of that folder (a trailing slash, a symlink, "//") must each show
# the window "Brinemoor is running already" and end without touching the first one's files. Then
# the first game quits and its save must be whole. Last, a game is killed while a script-error box
# is open; the next start must run, not be refused.
# Arguments: program, data folder, work folder (the data home), screenshot folder.
# Exit code: 0, 3 when a step never landed.
set -u
program=$1
data=$2
work=$3
shots=$4
mkdir -p "$shots"
user="$work/Quorvel Entertainment/Brinemoor"
DRIVER_NAME=save-folder-driver
LOG="$user/log.htm"
. "$(dirname "$0")/../../support/window-driver.sh"

# A second start through another spelling of the data home: refused with a window.
refused_start() {
    local spelling=$1 label=$2 second box code
    XDG_DATA_HOME="$spelling" "$program" "$data" 2>"$work/second-$label.err" &
    second=$!
    box=$(box_named "Brinemoor is running already" "$second")
    [ -n "$box" ] || fail "$label: no window tells that Brinemoor is running already"
    wait_box_drawn "$box"
    import -window root "$shots/refused-$label.png" || fail "no screenshot"
    kill -0 "$second" 2>/dev/null || fail "$label: the second start ended before its message was closed"
    close_box "$box"
    wait_ended "$second" 10 || { kill "$second"; fail "$label: the second start did not end"; }
    wait "$second"
    code=$?
    [ "$code" -eq 0 ] || fail "$label: the second start ended with $code"
    grep -q "Brinemoor is running already" "$work/second-$label.err" || fail "$label: no line on standard error"
    echo "save-folder: $label refused with a window"
}

export XDG_DATA_HOME="$work"
start_game "$program" "$data"
first=$pid
wait_for "Game state loaded"
wait_for "Brinemoor demo data loaded" 120
grep -c "Log file" "$LOG" >"$work/headers-before"

ln -sfn "$work" "$work-link"
refused_start "$work/" trailing-slash
refused_start "$work-link" symlink
refused_start "/$work//" double-slash
pid=$first

[ "$(grep -c "Log file" "$LOG")" = "$(cat "$work/headers-before")" ] || fail "a refused start wrote into log.htm"
kill -0 "$first" 2>/dev/null || fail "the first game ended"
# The load screen's click; its fade to the tank begins in the frame after the one that read it (the
# load screen's "click to continue" pulses, so each frame is a new picture): the quit comes then.
# The refused starts' boxes took the focus, and a game without it pauses: it gets it back first.
timeout "$(limit 10)" xdotool windowfocus --sync "$window" 2>/dev/null
click 512 384
wait_frames
quit_game || fail "the first game ended with an error"
grep -qF "Load screen: to the tank" "$LOG" || fail "the first game never took the load screen's click"
cp "$LOG" "$user/log-first.htm"
cp "$user/GameInfo.xml" "$work/save-after-first.xml"

# A script error opens a box; the game is killed while it is open.
cp -r "$data" "$work/data-error"
sed -i 's|</Keys>|    <Key key="E" script="error('"'"'the E key fails on purpose'"'"')"/>\n</Keys>|' "$work/data-error/KeyMap.xml"
start_game "$program" "$work/data-error"
wait_until_running
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --window "$window" e
box=$(box_named "Error" "$pid")
[ -n "$box" ] || fail "no script-error box"
wait_box_drawn "$box"
import -window root "$shots/error-box.png" || fail "no screenshot"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "save-folder: killed the game while its error box was open"
# The killed program's box goes with its connection to the display.
wait_box_gone "$box" || fail "the killed game's error box stayed on the display"

start_game "$program" "$data"
wait_for "Game state loaded"
wait_until_running
echo "save-folder: the start after the kill runs"
import -window "$window" "$shots/after-kill.png" || fail "no screenshot"
quit_game || fail "the start after the kill ended with an error"
exit 0
