#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data in developer mode: in
# the tank, a swimming fish is clicked where the developer key B says it is, while the other fish
# is in view; the fish turns to the player, says a line in a speech balloon and does its species'
# trick; clicked again at once it is cross, and once more it frowns again. It thinks of a
# decoration, the other fish (surprised to be spoken to) answers, hearts rise from the clicked
# fish's mouth, and two taps on the glass beside the other fish scare it twice. Screenshots while
# it talks, thinks and sends up hearts.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=fishclick-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a script error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

enter_tank
move 40 700
sleep 0.3
shot "$shots/before.png"

# The fish swim. In developer mode the key B tells where each fish is (its box's log line gives
# the point in the pointer's coordinates): with the game slowed almost to a stop the pointer goes
# there and presses; a fish that swam away all the same is asked for again. The pointer rests a few frames before each press,
# so the tank's pick pass has seen it.
clicked() { [ "$(log_count "Demo: a clicked fish does its trick")" -gt 0 ]; }
cross() { [ "$(log_count "Demo: the fish clicked again is cross")" -gt 0 ]; }
# Not under the top panel: the balloon above the fish would talk into it.
clickable() { [ -n "${1:-}" ] && [ "$1" -gt 20 ] && [ "$1" -lt 900 ] && [ "$2" -gt 100 ] && [ "$2" -lt 500 ]; }
# Well inside the part of the screen where the game counts a fish as seen by the player.
in_view() { [ -n "${1:-}" ] && [ "$1" -gt 120 ] && [ "$1" -lt 900 ] && [ "$2" -gt 120 ] && [ "$2" -lt 510 ]; }
quick_click() {
    xdotool mousemove --window "$window" "$1" $((768 - $2))
    # A few frames of a slow sanitized build on a busy machine: the fish hold still meanwhile.
    sleep 0.3
    xdotool mousedown 1 mouseup 1
}
# Up to 80 tries: one fish or the other swam high over the whole of 40 tries once.
for attempt in $(seq 1 80); do
    game_speed 5 10
    # Either fish may be clicked; the other answers it when the player sees it too.
    mapfile -t points < <(fish_boxes)
    target=0
    for i in 0 1; do
        [ "${#points[@]}" -ge 2 ] || break
        read -r fx fy _ <<<"${points[$i]}"
        read -r ox oy _ <<<"${points[$((1 - i))]}"
        clickable "$fx" "$fy" && in_view "$ox" "$oy" && target=1 && break
    done
    if [ "$target" = 1 ]; then
        echo "fishclick-driver: attempt $attempt presses the fish at $fx, $fy (the other fish at $ox, $oy)"
        quick_click "$fx" "$fy"
        # Clicked again while it still holds still: it is cross for a moment; clicked once more
        # while it frowns, it frowns again after.
        for _ in $(seq 1 "$(polls 2)"); do clicked && break; sleep 0.1; done
        clicked && quick_click "$fx" "$fy"
        for _ in $(seq 1 "$(polls 2)"); do cross && break; sleep 0.1; done
        cross && quick_click "$fx" "$fy"
    fi
    game_speed 4 6
    sleep 0.3
    clicked && break
    move 40 700
done
wait_for "Demo: a clicked fish does its trick" 5
wait_for "Demo: the fish clicked again is cross" 10
wait_for "Demo: the fish clicked yet again frowns once more" 10
# The device skins the demo's fish: the pick under the pointer was the fish drawn in its colour.
wait_for "picked under the pointer by its colour" 5
# The fish turns, talks for three seconds of game time and does its trick: at three tenths of the
# speed (two steps down from the normal) the balloon stays long enough for a busy machine's shots.
game_speed 5 2
move 40 700
wait_for "Fish: the trick" 30
# Up to six shots in four seconds, three at least: on a busy machine each shot takes seconds, and
# a fixed row of them left the driver far behind the game.
shots_for "$shots/talk" 4 3 6
wait_for "played to its end" 60
wait_for "Demo: the fish takes the message AddNextClick" 30
wait_for "Demo: the fish thinks about the decoration" 30
# The other fish, in view when the fish was clicked, waits for its turn and answers after the
# thought: shots of the thought until then (eight at most).
answered() { [ "$(log_count "Demo: the other fish answers in the dialog scene")" -gt 0 ]; }
for i in 1 2 3 4 5 6 7 8; do
    sleep 0.6
    shot "$shots/think-$i.png"
    answered && break
done
wait_for "Demo: a fish in view waits to answer the clicked fish" 5
wait_for "Demo: the other fish answers in the dialog scene" 30
shot "$shots/answer.png"
# Still at three tenths of the speed: when the thought has gone, hearts rise from the fish's mouth
# for about three seconds of game time, ten at this speed, so that they are still rising when a
# busy machine's driver has seen their line and slowed the game further.
wait_for "Fish: the particle effect Hearts" 60
# A tenth of the speed while the hearts rise: shots for ten seconds, so that they catch the hearts
# even when each takes seconds on a busy machine.
game_speed 5 2
move 40 700
shots_for "$shots/hearts" 10 3 20
game_speed 4 4
move 40 700
# The clicked fish's next behaviour ends the dialog and the answering fish swims on.
wait_for "Demo: the answering fish swims on" 30
# A tap on the glass beside a fish that swims on its own startles it: a few tries at the slowest
# speed, each 70 pixels beside the fish that the key B names last, on the side away from the other
# fish. The game gives a tap to the nearest fish within 120 pixels, so a try is made only when the
# other fish is more than 200 pixels from the point (the clicked fish is left out while it still
# answers its click). A fish out of reach swims on for a second at the normal speed before the next
# try. The taps go on at three tenths of the speed (from the slowest four steps up): the second
# must come half a second to two seconds of game time after the first, while the fish still holds
# still, and a slow machine's driver takes a second or more between two taps.
clicked_name=$(grep -aoE "Fish: [^<;]* picked under the pointer" "$LOG" | tail -n 1 |
    sed -E 's/^Fish: (.*) picked under the pointer$/\1/')
for attempt in $(seq 1 20); do
    game_speed 5 10
    mapfile -t points < <(fish_boxes)
    fx="" fy="" ox="" oy=""
    for point in "${points[@]}"; do
        read -r px py name <<<"$point"
        if [ -z "$fx" ] && [ "$name" != "$clicked_name" ]; then
            fx=$px fy=$py
        else
            ox=$px oy=$py
        fi
    done
    tapped=0
    if [ -n "$fx" ] && [ "$fx" -gt 100 ] && [ "$fx" -lt 880 ] && [ "$fy" -gt 120 ] && [ "$fy" -lt 660 ]; then
        # Away from the other fish; with no other fish named, toward the middle of the screen.
        tx=$((fx + 70))
        if { [ -n "$ox" ] && [ "$ox" -gt "$fx" ]; } || { [ -z "$ox" ] && [ "$fx" -gt 500 ]; }; then
            tx=$((fx - 70))
        fi
        if [ -z "$ox" ] || [ $(((ox - tx) * (ox - tx) + (oy - fy) * (oy - fy))) -gt $((200 * 200)) ]; then
            echo "fishclick-driver: attempt $attempt taps the glass at $tx, $fy beside the fish at $fx, $fy" \
                "(the other fish at ${ox:-?}, ${oy:-?})"
            quick_click "$tx" "$fy"
            tapped=1
        fi
    fi
    if [ "$tapped" = 1 ]; then
        game_speed 4 4
        sleep 0.3
        [ "$(log_count "Demo: a tap on the glass scares a fish")" -gt 0 ] && break
        game_speed 4 2
    else
        game_speed 4 6
    fi
    move 40 700
    sleep 1
done
wait_for "Demo: a tap on the glass scares a fish" 5
# Tapped again at the same place while it still holds still, the fish takes a second fright. The
# game takes a tap half a second after the last one at the earliest: a few tries, spaced so.
frightened() { [ "$(log_count "Demo: a fish tapped again takes a second fright")" -gt 0 ]; }
for _ in $(seq 1 6); do
    sleep 0.3
    quick_click "$tx" "$fy"
    for _ in $(seq 1 6); do frightened && break 2; sleep 0.1; done
done
wait_for "Demo: a fish tapped again takes a second fright" 10
# Its fright over, it dashes off.
wait_for "Demo: the frightened fish dashes off" 30
quit_game
