#!/usr/bin/env bash
# Runs inside the test display: the screens and popups of the gallery that the whole session does
# not reach, one part of play per call, each from the tank screen of the data given.
#   store:  the store's tabs one after the other (aquariums, decorations, plants, backgrounds), the
#           buy popup of the first fish (closed with its no button), the store closed; then the
#           toolkit menu's game-mode popup, which asks for a choice: Timed takes it away; the
#           menu's fish view, price error and lost life.
#   editor: developer mode: the hidden-object level opened, F2 the level editor, F6 its group
#           editor (closed by its "Save and exit"), F8 designer mode.
# Screenshots go to the folder given, named after the screen. Arguments: program, data folder,
# log.htm, screenshot folder, part. Exit code: the program's, 3 when a step never landed.
set -u
program=$1
data=$2
LOG=$3
shots=$4
part=$5
DRIVER_NAME=gallery-driver
mkdir -p "$shots"
export BRINEMOOR_MESSAGE_BOXES=log
# shellcheck source=../../support/window-driver.sh
. "$(dirname "$0")/../../support/window-driver.sh"

# Design coordinates (y up): the tank screen's store button; the store's tabs (aquariums, fish,
# decorations, plants, backgrounds); the first card; the buy popup's no button; the store's close
# button; the toolkit menu's game-mode button and the popup's Timed button.
STORE_BUTTON_X=970
STORE_BUTTON_Y=400
tab_x() { echo $((162 + 150 * $1)); }
TAB_Y=538
NO_X=637
NO_Y=202
CLOSE_X=994
CLOSE_Y=556

start_game "$program" "$data"
pass_load_screen
wait_for "Load screen removed"
wait_for "Demo: the tank screen shows"
sleep 1.5

case "$part" in
store)
    click "$STORE_BUTTON_X" "$STORE_BUTTON_Y"
    wait_for "Store: open"
    sleep 1.5
    for tab in "0 aquariums" "2 decorations" "3 plants" "4 backgrounds"; do
        read -r n name <<<"$tab"
        click "$(tab_x "$n")" "$TAB_Y"
        # Off the tab, whose name would stand over it as a tooltip.
        move 560 620
        sleep 1.5
        shot "$shots/store-$name.png"
    done
    click "$(tab_x 1)" "$TAB_Y"
    sleep 1.2
    # The buy popup moves in over the store (the store logs neither its opening nor its closing);
    # the store's close button takes a click only once it has gone.
    click 182 400
    sleep 1.5
    shot "$shots/buy-popup.png"
    click "$NO_X" "$NO_Y"
    sleep 1.2
    click "$CLOSE_X" "$CLOSE_Y"
    wait_for "Store: closed"
    sleep 1.5
    click 976 720
    wait_for "Demo: the toolkit menu shows"
    sleep 1
    click 512 200
    wait_for "Demo: popup on screen GameModePopup"
    popup_in_place GameModePopup
    sleep 0.3
    shot "$shots/game-mode.png"
    click 432 374
    wait_for "Demo: game mode Timed"
    sleep 1
    # The menu's other popups: the fish view (left by its close button), the price error (Ok) and
    # the lost life (its first button).
    click 132 372
    wait_for "Fish view: species"
    sleep 2
    shot "$shots/fish-view.png"
    click 904 64
    wait_for "Fish view: closed"
    sleep 1
    click 920 300
    wait_for "Demo: PriceErrorPopup opens"
    sleep 1
    shot "$shots/price-error.png"
    click 512 304
    wait_for "PriceErrorPopup: closed with Ok"
    sleep 1
    click 920 372
    wait_for "Demo: LoseLifePopup opens"
    sleep 1
    shot "$shots/lose-life.png"
    click 422 304
    wait_for "Demo: LoseLifePopup closed with"
    ;;
editor)
    enter_hidden_object_level "$data"
    sleep 1
    xdotool windowfocus --sync "$window" 2>/dev/null
    key F2
    wait_for "ISpy Editor: editing level (current)"
    sleep 1.5
    shot "$shots/level-editor.png"
    key F6
    wait_for "ISpy Editor: layer EditGroup opens"
    sleep 1.2
    shot "$shots/group-editor.png"
    click 860 712
    wait_for "ISpy Editor: layer EditGroup closes"
    sleep 1
    loads=$(log_count "Items on level: ")
    key F8
    wait_for "ISpy: F8, designer mode from the editor"
    wait_for_times "Items on level: " $((loads + 1))
    sleep 1.5
    shot "$shots/designer-mode.png"
    ;;
*)
    fail "no part $part"
    ;;
esac
sleep 0.5
quit_game
