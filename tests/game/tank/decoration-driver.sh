#!/usr/bin/env bash
# Runs inside the test display, as a player would, on a copy of the demo data in developer mode
# (the game slowed a little): in the tank, the
# fan shell on the floor is clicked; its own event makes it shine (a sparkle from its middle, an
# effect layer of its shining state). Shots before the click and while it shines. Then the
# developer editor lowers the shell's top edge, saves it into the decorations file and reads it
# again, and makes the weed's sway mesh taller and saves it; Shift+C takes every decoration out.
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=decoration-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a data error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

enter_tank
# In developer mode Ctrl and the mouse wheel over the water set the game's speed: from the normal
# speed two steps down are three tenths, where the shine lasts long enough for a busy machine's
# shots and the fish swim little between the shot before the click and those after it.
game_speed 5 2
# The shell also shines by itself (its idle reaction, 45 to 60 s apart), and a click while it
# shines starts nothing: a shine of its own is let run out before the shot before the click, and a
# click that one more of its own took away is made again.
shine="Tank: the decoration Decor_Shell plays its event Shine"
over="Tank: the decoration Decor_Shell ends its event Shine"
clicked=false
for _ in 1 2 3; do
    shines=$(log_times "$shine")
    [ "$shines" -gt "$(log_times "$over")" ] && wait_for_times "$over" "$shines"
    move 40 700
    sleep 0.3
    shot "$shots/before.png"
    click 454 210
    for _ in $(seq 1 "$(polls 3)"); do
        [ "$(log_times "$shine")" -gt "$shines" ] && clicked=true && break
        sleep 0.1
    done
    $clicked && break
done
$clicked || fail "the log never showed \"$shine\" after a click on the shell"
move 40 700
for i in 1 2 3 4 5 6 7 8; do
    shot "$shots/shine-$i.png"
    sleep 0.2
done

# The developer editor (the key g): the shell, clicked again, is selected; End held with the up
# arrow lowers its top edge, 6 with the up arrow raises its fish point and 7 with the left arrow
# turns the fish's direction there, the editor's save writes the shell into the decorations file,
# and its reset reads the shell again from there.
xdotool windowfocus --sync "$window" 2>/dev/null
key g
wait_for "Tank: the developer editor is on" 10
click 454 210
wait_for "Tank: the developer editor selects Decor_Shell" 10
xdotool keydown End
xdotool keydown Up
sleep 0.3
xdotool keyup Up
xdotool keyup End
sleep 0.2
# 6 held with the up arrow raises the shell's fish point.
xdotool keydown 6
xdotool keydown Up
sleep 0.3
xdotool keyup Up
xdotool keyup 6
sleep 0.2
# 7 held with the left arrow turns the direction in which a fish sits there.
xdotool keydown 7
xdotool keydown Left
sleep 0.3
xdotool keyup Left
xdotool keyup 7
sleep 0.3
shot "$shots/editor.png"
click 30 306
wait_for "Tank: the developer editor saves Decor_Shell into" 10
click 30 506
wait_for "Tank: the developer editor reads Decor_Shell again" 10
# The weed, clicked at its foot, is selected; the mouse over the mesh values of its sway in the
# editor's list (right-aligned at the top right) picks that layer, two presses of the up arrow
# make its mesh two rows taller, and the save writes the weed.
click 610 145
wait_for "Tank: the developer editor selects Decor_Weed" 10
move 955 586
sleep 0.3
for _ in 1 2; do
    xdotool keydown Up
    sleep 0.2
    xdotool keyup Up
    sleep 0.2
done
shot "$shots/plant.png"
click 30 306
wait_for "Tank: the developer editor saves Decor_Weed into" 10
# Shift+C takes every decoration out of the tank, and the tank is saved without them.
key shift+c
sleep 0.5
quit_game
