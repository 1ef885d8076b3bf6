#!/usr/bin/env bash
# Runs inside the test display, one part of the hidden-object play through the window per call;
# the parts share the user folder, so each starts from the save the one before left.
#   menu-and-quit: the first level left by the game menu's way back to the tank; the level entered
#                  again, a name struck out as its item is found, every item found, and the game
#                  quit with Alt+F4 while the statistics screen shows.
#   lose:          a level whose clock runs out (the data copy has a short time limit) once its
#                  start popup is sent away by a press: its statistics closed, the lose popup, its
#                  way back to the tank with the coins.
#   editor:        developer mode: F2 opens the editor, F6 its group editor and F7 its names editor,
#                  each closed by its "Save and exit"; F8 goes to designer mode and F8 back to the
#                  editor; the game quit with the editor on.
#   helpers:       developer mode, a faster clock and the option to show hints: misses that block
#                  the mouse and cost a fine, a timed hint, the help page (F1), and the developer
#                  key that finds an item; the pointer over the wreck's bottle starts its glow.
# Arguments: program, data folder, log.htm, screenshot folder, part. Exit code: the program's, 3
# when a step never landed.
set -u
program=$1
data=$2
LOG=$3
shots=$4
part=$5
DRIVER_NAME=play-faults-driver
mkdir -p "$shots"
# shellcheck source=../support/window-driver.sh
source "$(dirname "$0")/../support/window-driver.sh"

# The game's popups are 400 x 260, centred: their lower left corner is at (312, 254).
popup_click() { click $((312 + $1)) $((254 + $2)); }

# Hides every tutorial step that shows now (each stops the level's clock while it shows).
hide_open_steps() {
    local step
    for step in $(grep -o 'ISpy tutorial: step [0-9]* shown' "$LOG" | grep -o '[0-9]* shown' | grep -o '[0-9]*' | sort -u); do
        if [ "$(log_count "ISpy tutorial: step $step shown")" -gt "$(log_count "ISpy tutorial: step $step hidden")" ]; then
            sleep 1
            hide_tutorial_step "$step"
        fi
    done
}

start_game "$program" "$data"
pass_load_screen
wait_for "Load screen removed"
wait_for "Demo: the tank screen shows"
sleep 1

case "$part" in
menu-and-quit)
    enter_hidden_object_level "$data"
    wait_for "ISpy tutorial: step 0 shown" 20
    sleep 1.5
    hide_tutorial_step 0
    # The menu button in the upper right corner.
    click 960 730
    wait_for "ISpy: the game menu opens"
    sleep 1.5
    shot "$shots/game-menu.png"
    # The menu's options: the hints switch off and on again (each restarts the tutorial's
    # timers), kept with Enter; the menu stays.
    popup_click 200 55
    wait_for "ISpy: the game menu opens the options"
    popup_in_place OptionsPopup
    sleep 0.5
    click 312 321
    wait_for "ISpy: the tutorial's timers start again, hints hidden"
    sleep 0.5
    shot "$shots/options-from-menu.png"
    click 312 321
    wait_for "ISpy: the tutorial's timers start again, hints shown"
    sleep 0.5
    xdotool key Return
    wait_for "Options: closed with Ok"
    sleep 1
    popup_click 325 55
    wait_for "ISpy: the game menu leads back to the tank"
    wait_for "ISpy: the level was left"
    wait_for "Demo: the tank screen shows"
    sleep 1.5
    shot "$shots/tank-after-menu.png"
    enter_hidden_object_level "$data"
    sleep 1
    # Every item clicked in turn, in rounds until each is found: the first name
    # struck out is caught as it is struck.
    click_level_items "$level_file" &
    clicker=$!
    wait_for "is struck out"
    sleep 1.3
    shot "$shots/name-struck.png"
    # A click while the caption flies cuts it short; the lines count up at once. The clicker
    # clicks nothing once the level is settled, but may still wait out its round.
    wait_for "ISpy statistics: total" 120
    echo "$DRIVER_NAME: one click on the statistics screen, to cut its caption short" >&2
    click 512 384
    wait_for "ISpy statistics: the caption is cut short by a click" 5
    wait "$clicker" || fail "the level's items were not all clicked"
    wait_for "ISpy statistics: counted up to" 90
    sleep 1
    shot "$shots/statistics-before-quit.png"
    ;;
lose)
    enter_hidden_object_level "$data"
    # The second level is the gold rush: its start popup stands, with the clock and its hint held
    # back, until a press sends it away.
    if since_level_load "ISpy: the start popup shows" | grep -q .; then
        sleep 1.5
        shot "$shots/lose-start-popup.png"
        click 512 384
        wait_for "ISpy: the start popup closes at a press" 10
    fi
    # Nothing found: the clock runs out.
    for _ in $(seq 1 "$(polls 120)"); do
        [ "$(log_count "ISpy level settled: gameTotal")" -gt 0 ] && break
        hide_open_steps
        sleep 0.2
    done
    wait_for "ISpy level settled: gameTotal" 5
    # A click while the caption still flies ends it and counts the lines up at once.
    sleep 0.5
    click 512 384
    wait_for "ISpy statistics: counted up to" 90
    sleep 1
    shot "$shots/lost-statistics.png"
    click 512 384
    sleep 0.5
    click 512 384
    wait_for "ISpy: the lose popup opens"
    sleep 1.5
    shot "$shots/lose-popup.png"
    popup_click 280 50
    wait_for "ISpy: the level paid"
    wait_for "Demo: the tank screen shows"
    sleep 2
    shot "$shots/tank-after-lose.png"
    ;;
editor)
    enter_hidden_object_level "$data"
    sleep 1
    xdotool windowfocus --sync "$window" 2>/dev/null
    key F2
    wait_for "ISpy Editor: editing level (current)"
    sleep 1
    shot "$shots/editor-f2.png"
    # Shift and a click on the sand below the things: the scenery there is selected.
    move 512 68
    xdotool keydown shift click 1 keyup shift
    wait_for "ISpy Editor: scenery "
    sleep 0.7
    # F6: the group editor; its "Save and exit" saves the groups and closes it.
    key F6
    wait_for "ISpy Editor: layer EditGroup opens"
    sleep 1
    shot "$shots/group-editor.png"
    # The wheel over the group and pair lists, a double click in the group list.
    for at in "400 200" "550 460"; do
        # shellcheck disable=SC2086
        move $at
        for wheel in 5 4; do
            xdotool click "$wheel"
            sleep 0.3
        done
    done
    move 400 290
    xdotool click --repeat 2 --delay 90 1
    sleep 0.7
    # A double click on the second object of the list on the left (the first after the scene)
    # opens the edit list of its names, hanging from the mouse: its first row is clicked and
    # double clicked, "+" adds an empty row after it and "-" drops that row again, and "Save"
    # gives the names back as they were.
    move 100 470
    xdotool click --repeat 2 --delay 90 1
    wait_for "ISpy Editor: layer Combobox2 opens"
    sleep 0.7
    click 150 460
    sleep 0.7
    xdotool click --repeat 2 --delay 90 1
    wait_for "ISpy Editor: the edit list takes a double click on row 0"
    sleep 0.7
    click 254 480
    wait_for "ISpy Editor: the list Edit this list: takes an empty row 1"
    sleep 0.5
    shot "$shots/edit-list.png"
    click 284 480
    wait_for "ISpy Editor: the list Edit this list: drops row 1"
    sleep 0.7
    click 270 550
    wait_for "ISpy Editor: layer Combobox2 closes"
    sleep 0.5
    [ "$(log_count "ISpy Editor: layer EditGroup closes")" -eq 0 ] || fail "the edit list's Save closed the group editor too"
    click 860 712
    wait_for "ISpy Editor: layer EditGroup closes"
    sleep 1
    # F7: the names editor; the wheel and a double click over its lists, then its "Save and exit"
    # saves the names and the level and closes it.
    key F7
    wait_for "ISpy Editor: layer Localization opens"
    sleep 1
    shot "$shots/names-editor.png"
    move 150 500
    for wheel in 5 4; do
        xdotool click "$wheel"
        sleep 0.3
    done
    wait_for_times "ISpy Editor: the names editor's wheel " 2
    xdotool click --repeat 2 --delay 90 1
    wait_for "ISpy Editor: the names editor takes a double click at 150, "
    sleep 0.7
    click 920 750
    wait_for "ISpy Editor: layer Localization closes"
    sleep 1
    loads=$(log_count "Items on level: ")
    key F8
    wait_for "ISpy: F8, designer mode from the editor"
    wait_for_times "Items on level: " $((loads + 1))
    sleep 1
    shot "$shots/designer-f8.png"
    # "/" plays the level before, twice: from the pool's first level it goes round to its last.
    # The key counts only once the designer level plays: it is pressed again until the game goes on
    # (on a busy machine a press may count after the next one: the test takes a step more).
    for times in 1 2; do
        for _ in $(seq 1 "$(polls 1)"); do
            type_text "/"
            for _ in $(seq 1 "$(polls 4)"); do
                [ "$(log_count "ISpy: designer mode goes on to level ")" -ge "$times" ] && break 2
                sleep 0.1
            done
        done
        wait_for_times "ISpy: designer mode goes on to level " "$times"
        wait_for_times "Items on level: " $((loads + 1 + times))
        sleep 0.5
    done
    key F8
    wait_for "ISpy: F8, from designer mode back to the editor"
    sleep 1.5
    shot "$shots/editor-f8.png"
    ;;
helpers)
    # Developer mode, the player's option "show hints" on and the wreck next. Ctrl and the wheel
    # over the tank make the clock three times as fast for the rest of the run.
    move 512 400
    xdotool keydown ctrl click 4 keyup ctrl
    sleep 0.5
    enter_hidden_object_level "$data"
    sleep 1.5
    hide_open_steps
    # Misses in quick succession in the open water at the top block the mouse; the second block,
    # once the miss-click tutorial step was shown, costs a fine.
    # Each miss lands far from the one before, so that no two make a double click.
    for round in 1 2; do
        misses=()
        for x in 330 570 810 450 690 330 570; do
            misses+=(mousemove --window "$window" "$x" 78 click 1 sleep 0.08)
        done
        xdotool "${misses[@]}"
        wait_for_times "ISpy: the mouse is blocked after" "$round"
        [ "$round" -eq 2 ] && { sleep 0.3; shot "$shots/miss-click-fine.png"; }
        wait_for_times "ISpy: the mouse is free again" "$round"
        sleep 0.5
        hide_open_steps
    done
    wait_for "ISpy: a miss-click fine of 5 coins" 5
    # Forty seconds of play without a find (about thirteen here) make a waiting item sparkle.
    wait_for "ISpy: a timed hint sparkles on" 60
    shot "$shots/timed-hint.png"
    # F1: the mode's help page, closed by a click.
    key F1
    wait_for "ISpy: the help page opens"
    sleep 0.5
    shot "$shots/help-page.png"
    # A double click closes it as a click does.
    move 512 384
    xdotool click --repeat 2 --delay 1 1
    wait_for "ISpy: the help page is closed"
    sleep 0.5
    # The bottle lies behind a weed: with the pointer over it a glow starts and the weed gives way.
    hide_open_steps
    bottle=$(grep -o '<Sprite id="Level_Wreck_Bottle" name="[^"]*" texture="[^"]*" x="[0-9]*" y="[0-9]*"' "$level_file" |
        sed 's/.* x="\([0-9]*\)" y="\([0-9]*\)"/\1 \2/')
    [ -n "$bottle" ] || fail "no bottle in $level_file"
    read -r bx by <<<"$bottle"
    move $((bx + 6)) "$by"
    move "$bx" "$by"
    wait_for "ISpy: the hover effect ItemHoverGlow starts on Level_Wreck_Bottle, its overlays hidden" 10
    # The glow's sparks come out over the game's frames, which a busy machine makes slow: the
    # picture is taken again until the glow stands about the bottle (the test counts the same
    # bright pixels, new since the timed hint's picture, in 80 x 80 px about it).
    for _ in $(seq 1 8); do
        sleep 0.5
        shot "$shots/hover-effect.png"
        glow=$(convert "$shots/timed-hint.png" "$shots/hover-effect.png" \
            -crop 80x80+$((bx - 40))+$((768 - by - 40)) +repage \
            -fx "(v.r>=0.9 && v.g>=0.9 && v.b>=0.8 && !(u.r>=0.9 && u.g>=0.9 && u.b>=0.8)) ? 1 : 0" \
            -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null)
        [ "${glow:-0}" -ge 150 ] && break
    done
    move 512 700
    # The developer key "+" finds the next item as if it were clicked.
    hide_open_steps
    found=$(log_count "ISpy found: ")
    # Two finds in quick succession (a series of two for the player's achievement).
    type_text "++"
    wait_for_times "ISpy found: " $((found + 2))
    sleep 1
    shot "$shots/found-by-key.png"
    ;;
*)
    fail "no part $part"
    ;;
esac
sleep 0.5
quit_game
