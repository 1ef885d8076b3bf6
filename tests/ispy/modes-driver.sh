#!/usr/bin/env bash
# Runs inside the test display: a new player plays the hidden-object levels of the demo in a row
# from the tank, each in the mode the level scripts give it: the normal first level with its
# tutorial and idle hint, the gold rush in the treasure vault, the bonus garden with its letters
# and the shell tutorial, the silhouettes, the wreck, the dark and the diver (the levels to play
# given, 7 for the whole round). Each level: its start popup closed by a click (special modes),
# every item it offers clicked, the statistics screen counted up and closed, the coins booked in
# the tank. Screenshots go to the folder given. Exit code: the
# program's, 3 when a step never landed.
set -u
program=$1
data=$2
LOG=$3
shots=${4:-.}
levels=${5:-5}
# The player's level number at the first level played (the data's new player starts there).
first=${6:-0}
DRIVER_NAME=modes-driver
# BRINEMOOR_READ_ONLY_DATA (a data folder): the run again in a mount namespace of its own with that
# folder mounted read-only, as an installed game's data may be.
# Where mount namespaces are not allowed (an unprivileged container), the folder's mode bits stand in:
# they stop every user but root, and the test still compares the data's bytes after the run.
if [ -n "${BRINEMOOR_READ_ONLY_DATA:-}" ] && [ -z "${BRINEMOOR_DATA_MOUNTED:-}" ] &&
    ! unshare -m true 2>/dev/null; then
    echo "modes-driver: no mount namespace here; the data folder is made read-only by its mode bits"
    export BRINEMOOR_DATA_MOUNTED=1
    chmod -R a-w "$BRINEMOOR_READ_ONLY_DATA"
fi
if [ -n "${BRINEMOOR_READ_ONLY_DATA:-}" ] && [ -z "${BRINEMOOR_DATA_MOUNTED:-}" ]; then
    export BRINEMOOR_DATA_MOUNTED=1
    # shellcheck disable=SC2016
    exec unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" "$1" && shift && exec bash "$@"' \
        mount-data "$BRINEMOOR_READ_ONLY_DATA" "$0" "$@"
fi
mkdir -p "$shots"
# shellcheck source=../support/window-driver.sh
source "$(dirname "$0")/../support/window-driver.sh"

# Waits until the log holds the text at least n times.
occurrences() { grep -aoF -- "$1" "$LOG" 2>/dev/null | wc -l; }

wait_count() {
    for _ in $(seq 1 "$(polls "${3:-60}")"); do
        [ "$(occurrences "$1")" -ge "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\" $2 times"
        sleep 0.1
    done
    fail "the log never showed \"$1\" $2 times"
}

# Hides every tutorial step that shows and was not hidden yet.
hide_open_steps() {
    local step
    for step in $(grep -o 'ISpy tutorial: step [0-9]* shown' "$LOG" | sed 's/.*step \([0-9]*\) shown/\1/' | sort -u); do
        [ "$(occurrences "ISpy tutorial: step $step shown")" -gt "$(occurrences "ISpy tutorial: step $step hidden")" ] &&
            hide_tutorial_step "$step"
    done
    return 0
}

start_game "$program" "$data"
pass_load_screen
wait_for "Load screen removed"
wait_for "Demo: the tank screen shows"
sleep 1
money=500
# A reward the profile still owed is kept at the game's start.
kept=$(grep -ao 'is kept (the game starts), money now [0-9]*' "$LOG" | grep -o '[0-9]*$' | head -n 1)
[ -n "$kept" ] && money=$kept
played=0
for n in $(seq "$first" $((first + levels - 1))); do
    # From the tank through the toolkit menu into the next level.
    sleep 1
    click 976 720
    sleep 1.5
    click 752 300
    wait_count "ISpy: the hidden-object screen opens" $((played + 1)) 20
    wait_count "Items on level: " $((played + 1)) 60
    level=$(grep -o 'Level: Level_[A-Za-z]*' "$LOG" | tail -n 1 | sed 's/Level: //')
    stem=$(echo "${level#Level_}" | tr 'A-Z' 'a-z')
    level_file="$data/ISpy/Levels/$stem.xml"
    [ -f "$level_file" ] || fail "no level file $level_file"
    echo "$DRIVER_NAME: level $n is $level" >&2
    sleep 2
    shot "$shots/level$n-start.png"
    if [ "$n" -eq 0 ]; then
        wait_for "ISpy tutorial: step 0 shown" 20
        sleep 1.5
        hide_tutorial_step 0
        # The idle hint flies to an item after ten seconds without a find.
        wait_for "ISpy tutorial: step 1" 90
        sleep 1
        shot "$shots/level0-idle-hint.png"
        sleep 1.5
        hide_open_steps
    elif [ "$n" -eq 2 ]; then
        # The shell tutorial points at a shell; a click takes it to the money panel's slot.
        wait_for "ISpy tutorial: step" 20
        sleep 1.5
        shot "$shots/level2-bonus-and-shell.png"
        step=$(grep -o 'ISpy tutorial: step \(7\|13\) shown' "$LOG" | tail -n 1 | sed 's/.*step \([0-9]*\) shown/\1/')
        [ -n "$step" ] || fail "no shell tutorial step"
        sleep 1
        click 512 300
        wait_for "ISpy tutorial: step $step hidden" 10
        sleep 1.5
        shot "$shots/level2-shell-taken.png"
    elif [ "$((n % 7))" -ne 4 ]; then
        # The start popup of a special mode: a click closes it and the timer starts.
        sleep 1
        shot "$shots/level$n-popup.png"
        click 512 384
        sleep 2
        hide_open_steps
    fi
    if grep -q "ISpy tutorial: step [0-9]* shown" "$LOG"; then hide_open_steps; fi
    shot "$shots/level$n-playing.png"
    if [ "$((n % 7))" -eq 4 ]; then
        # The hint button: the hint starts its flight from it to a thing the level offers, and the
        # button greys until it is refilled.
        # The flight takes three seconds of game time, far longer on a slow machine: pictures in a
        # row from the start line until the game says the hint has landed, compared with one taken
        # just before the press, show its trail over the scene.
        hints=$(occurrences "ISpy hint: flies to")
        for _ in 1 2 3; do
            hide_open_steps
            shot "$shots/level$n-before-hint.png"
            click 903 50
            sleep 0.2
            [ "$(occurrences "ISpy hint: flies to")" -gt "$hints" ] && break
            sleep 1
        done
        wait_count "ISpy hint: flies to" $((hints + 1)) 10
        grep -aoE "ISpy hint: flies to [0-9-]+, [0-9-]+" "$LOG" | tail -n 1 | sed 's/.*to //; s/,//' \
            >"$shots/level$n-hint-target.txt"
        landed=$(occurrences "ISpy hint: lands at")
        shot "$shots/level$n-hint.png"
        for k in $(seq 1 80); do
            shot "$shots/level$n-hint-$k.png"
            [ "$k" -ge 5 ] && [ "$(occurrences "ISpy hint: lands at")" -gt "$landed" ] && break
        done
        wait_count "ISpy hint: lands at" $((landed + 1)) 10
        sleep 0.5
        shot "$shots/level$n-hint-landed.png"
    fi
    before=$(occurrences "ISpy found: ")
    settled=$(occurrences "ISpy level settled: gameTotal")
    if [ "$((n % 7))" -eq 6 ]; then
        # The diver asks for three things a turn; a find ends the turn. One asked thing is clicked,
        # then the next one when the turn did not change.
        for _ in $(seq 1 80); do
            [ "$(occurrences "ISpy level settled: gameTotal")" -gt "$settled" ] && break
            hide_open_steps
            turns=$(since_level_load 'ISpy diver turn:' | wc -l)
            turn=$(since_level_load 'ISpy diver turn:[ A-Za-z0-9_]*' | tail -n 1 | sed 's/ISpy diver turn://')
            for id in $turn; do
                [ "$(occurrences "ISpy level settled: gameTotal")" -gt "$settled" ] && break
                place=$(grep -o "<Sprite id=\"$id\" name=\"[^\"]*\" texture=\"[^\"]*\" x=\"[0-9]*\" y=\"[0-9]*\"" "$level_file" |
                    sed 's/.* x="\([0-9]*\)" y="\([0-9]*\)"/\1 \2/')
                [ -n "$place" ] || continue
                # shellcheck disable=SC2086
                click $place
                sleep 1.5
                [ "$(since_level_load 'ISpy diver turn:' | wc -l)" -gt "$turns" ] && break
            done
            sleep 1
        done
    fi
    # A tutorial step that comes up meanwhile (the hint button's) holds the clicks until hidden.
    # A dark level offers six things at a time and blocks the mouse after a run of wrong clicks on
    # the waiting ones, so its last things may need many rounds: they go on until the level is
    # settled or the time (scaled) is up, not for a fixed number of rounds.
    deadline=$((SECONDS + 150 * E2E_TIME_SCALE))
    while [ "$(occurrences "ISpy level settled: gameTotal")" -le "$settled" ] && [ "$SECONDS" -lt "$deadline" ]; do
        click_level_items "$level_file"
        sleep 1
        [ "$(occurrences "ISpy level settled: gameTotal")" -gt "$settled" ] && break
        hide_open_steps
    done
    echo "$DRIVER_NAME: $(( $(occurrences "ISpy found: ") - before )) finds on level $n" >&2
    shot "$shots/level$n-played.png"
    wait_count "ISpy level settled: gameTotal" $((played + 1)) 30
    wait_count "ISpy statistics: counted up to" $((played + 1)) 90
    sleep 1.5
    shot "$shots/level$n-statistics.png"
    click 512 384
    wait_count "ISpy statistics: closed" $((played + 1)) 10
    wait_count "ISpy: the level paid" $((played + 1)) 20
    wait_for_reward_booked "$money"
    reward=$(grep -o 'ISpy: the level paid [0-9]* in coins' "$LOG" | tail -n 1 | grep -o '[0-9]*' | head -n 1)
    money=$((money + reward))
    sleep 0.5
    shot "$shots/level$n-tank.png"
    played=$((played + 1))
done
quit_game
