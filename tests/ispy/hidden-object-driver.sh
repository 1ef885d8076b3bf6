#!/usr/bin/env bash
# Runs inside the test display: from the toolkit menu opens the hidden-object screen, clicks every
# item of the level at its place in the level file, waits for the level's end and its reward,
# takes the reward with a click and ends the program. Exit code: the program's, 3 when a step
# never landed.
set -u
program=$1
data=$2
log=$3
"$program" "$data" &
pid=$!

fail() {
    echo "hidden-object-driver: $1" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 3
}

wait_for() {
    for _ in $(seq 1 300); do
        if [ -f "$log" ] && tr '\n' ' ' <"$log" | sed 's/  */ /g' | grep -qF -- "$1"; then
            return 0
        fi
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
wait_for "Brinemoor demo data loaded"
sleep 2.5
# Design coordinates have y up; the window's have y down.
move() { xdotool mousemove --window "$window" "$1" $((768 - $2)); sleep 0.15; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.12; xdotool mouseup 1; sleep 0.2; }

click 512 384
wait_for "Load screen removed"
# The first screen is the tank's: its menu button leads to the toolkit menu and its button here.
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 0.5
click 752 300
wait_for "ISpy: the hidden-object screen opens"
wait_for "Items on level: "
level=$(tr '\n' ' ' <"$log" | grep -o 'Level: Level_[A-Za-z]*' | head -n 1 | sed 's/Level: //')
[ -n "$level" ] || fail "no level id in the log"
stem=$(echo "${level#Level_}" | tr 'A-Z' 'a-z')
file="$data/ISpy/Levels/$stem.xml"
[ -f "$file" ] || fail "no level file $file"
sleep 0.5
# Every item of the level: a Sprite with a name, at its x and y.
grep -o '<Sprite id="[^"]*" name="[^"]*" texture="[^"]*" x="[0-9]*" y="[0-9]*"' "$file" |
    sed 's/.* x="\([0-9]*\)" y="\([0-9]*\)"/\1 \2/' >"$log.items"
[ -s "$log.items" ] || fail "no items in $file"
while read -r x y; do
    click "$x" "$y"
    sleep 0.3
done <"$log.items"
wait_for "ISpy level settled: gameTotal"
sleep 0.5
click 512 384
wait_for "ISpy: the level paid"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
wait "$pid"
