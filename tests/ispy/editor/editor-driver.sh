#!/usr/bin/env bash
# Runs inside the test display on a data copy with developer mode on: opens the hidden-object
# screen, switches the level editor on with F2, picks the wreck in the level chooser and gives its
# swinging lamp a new swing point, picks the harbour level, shows the property window and moves
# it aside, selects the anchor, drags it in move-object mode, renames it in the property window,
# applies, saves, picks its group from the pick list, inserts a copy and deletes the anchor (each
# saved), switches the editor off so the level is played from the saved file, and ends the
# program.
# Arguments: program, data folder, log.htm and the folder for screenshots (the current one unless
# given). Exit code: the program's, 3 when a step never landed.
set -u
DRIVER_NAME=editor-driver
LOG=$3
shots=${4:-.}
mkdir -p "$shots"
source "$(dirname "$0")/../../support/window-driver.sh"
# Two clicks closer than the double-click time would give a double click: each waits it out.
press() {
    click "$1" "$2"
    sleep 0.7
}

start_game "$1" "$2"
pass_load_screen
wait_for "Load screen removed"
wait_for "Demo: the tank screen shows"
sleep 1
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 0.5
click 752 300
wait_for "ISpy: the hidden-object screen opens"
wait_for "Items on level: "
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
# F2: the editor comes on and the level is read again with its elements for editing.
key F2
wait_for "ISpy Editor: editing level (current)"
sleep 1
# The level chooser in the upper right: its header, then the wreck, the third level. Its
# swinging lamp is selected with Page Up (from the first object round to the last ones), its swing
# point shown with "Centre" and set by a Ctrl+click; the property window's rows follow. Nothing
# of the wreck is saved; "Centre" is switched off again.
press 860 750
press 860 695
wait_for "ISpy Editor: editing level Level_Wreck"
sleep 0.3
# The property window is shown (it stays so for the harbour).
press 98 754
wait_for "ISpy Editor command: show_general_window"
for _ in 1 2 3 4 5 6; do
    key Prior
    wait_for_times "ISpy Editor: object " 1
    grep -qF "selected (Level_Wreck_lamp)" "$LOG" && break
done
wait_for "selected (Level_Wreck_lamp)" 5
press 278 754
wait_for "ISpy Editor command: cell_effect_center"
move 880 570
xdotool keydown ctrl click 1 keyup ctrl
wait_for "ISpy Editor: the swing point moves to "
sleep 0.1
shot "$shots/editor-swing-point.png"
press 278 754
wait_for_times "ISpy Editor command: cell_effect_center" 2
# Then the harbour, the first level; the property window stays shown.
press 860 750
press 860 731
wait_for "ISpy Editor: editing level Level_Harbour"
sleep 1
# The level in the editor, its backdrop selected and pulsing: two pictures a pulse apart, neither
# showing the screen behind the level through it.
shot "$shots/editor-harbour.png"
sleep 0.4
shot "$shots/editor-harbour-pulse.png"
# The anchor is selected, and the property window dragged by its title bar (13 px above its
# origin) until its origin is at y 400. A window that would hang below the screen is lifted whole
# onto it first; it starts at y 100.
press 170 560
# With the scene's focus, an arrow key held steps the anchor by a pixel at once, then a pixel
# every 15 frames (its window follows); Left is held until the anchor is back where it was.
xdotool keydown Right
wait_for "ISpy Editor: the selection steps by 1, 0"
xdotool keyup Right
right=$(log_count "ISpy Editor: the selection steps by 1, 0")
xdotool keydown Left
for _ in $(seq 1 "$(polls 15)"); do
    [ "$(log_count "ISpy Editor: the selection steps by -1, 0")" -ge "$right" ] && break
    sleep 0.05
done
xdotool keyup Left
sleep 0.2
[ "$(log_count "ISpy Editor: the selection steps by -1, 0")" -eq "$right" ] || fail "the anchor did not step back"
lifted=$(grep -o 'the property window is lifted to y [0-9]*' "$LOG" | tail -n 1 | grep -o '[0-9]*$')
title=$((${lifted:-100} + 13))
drag 250 "$title" 250 $(((title + 413) / 2)) 250 413
sleep 0.7
# Move-object mode: a left drag moves the selected object, the window shows its new place.
press 158 754
wait_for "ISpy Editor command: move_object"
drag 170 560 190 550 210 530 230 520
sleep 0.7
press 158 754
# The name row (second row of the window, now at y 400) is typed over and committed. The caret
# starts at the front; End would also move the object in the draw order, so Delete clears it.
press 340 370
for _ in 1 2 3 4 5 6; do key Delete; done
type_text "Mooring"
key Return
# The committed name is copied (Ctrl+C) and pasted back (Ctrl+V) through the clipboard, Ctrl
# held until the game has taken each key.
xdotool keydown ctrl key c
wait_for "ISpy Editor: the row name copies its value"
xdotool key v
wait_for "ISpy Editor: the row name pastes: Mooring"
xdotool keyup ctrl
sleep 0.2
# Apply, then Save.
press 300 268
wait_for "ISpy Editor command: ApplyChange Level_Harbour_Anchor"
press 38 754
wait_for "ISpy Editor: level saved: ISpy/Levels/harbour.xml"
# The group row (the window's sixth) opens the pick list of the level's groups at the mouse,
# beside the window; the harbour has none, so its one entry is the empty one, and picking it
# leaves the row (and the saved file) as it was.
press 340 290
wait_for "ISpy Editor: layer Combobox1 opens"
press 480 282
wait_for "ISpy Editor: the combo box picks row 0 for group: "
wait_for "ISpy Editor: layer Combobox1 closes"
# Insert, confirmed by the question box's "Yes" (on the first quarter of the box, which opens at
# the mouse): a copy of the anchor goes in before it and the save holds one object more. Delete,
# confirmed the same way, takes the anchor itself out (the window's object): the copy stays in
# its place and the save is the level as it was.
level="$2/ISpy/Levels/harbour.xml"
objects() { grep -cE '^ *<(Sprite|Fish)[ >]' "$level"; }
confirm() {
    local asked line x y width
    asked=$(log_count "ISpy Editor: the question box at ")
    press "$1" "$2"
    wait_for_times "ISpy Editor: the question box at " $((asked + 1))
    line=$(grep -o 'ISpy Editor: the question box at [0-9]*, [0-9]*, [0-9]* wide' "$LOG" | tail -n 1)
    read -r x y width < <(echo "$line" | grep -o '[0-9][0-9]*' | tr '\n' ' ')
    press $((x + width / 4)) $((y + 20))
}
before=$(objects)
confirm 38 730
wait_for "ISpy Editor command: InsertObject"
wait_for "ISpy Editor: object 1 inserted, a copy of Level_Harbour_Anchor"
press 38 754
wait_for_times "ISpy Editor: level saved: ISpy/Levels/harbour.xml" 2
[ "$(objects)" -eq $((before + 1)) ] || fail "the save after the insert holds $(objects) objects, not $((before + 1))"
[ "$(grep -c '<Sprite id="Level_Harbour_Anchor"' "$level")" -eq 2 ] || fail "the saved level lacks the anchor's copy"
confirm 98 730
wait_for "ISpy Editor command: DeleteObject"
wait_for "ISpy Editor: object 2 (Level_Harbour_Anchor) deleted"
press 38 754
wait_for_times "ISpy Editor: level saved: ISpy/Levels/harbour.xml" 3
[ "$(objects)" -eq "$before" ] || fail "the save after the delete holds $(objects) objects, not $before"
# The wheel over the object list steps the selection down and back; a double click in the
# property window's name row marks its word. Neither changes the saved file.
move 100 200
for wheel in 5 5 4 4; do
    xdotool click "$wheel"
    sleep 0.3
done
move 340 370
xdotool click --repeat 2 --delay 90 1
sleep 0.7
# F2 again: the editor goes off and the level starts in play from the saved file.
loads() { grep -oF "Items on level: " "$LOG" | wc -l; }
played=$(loads)
key F2
for _ in $(seq 1 "$(polls 10)"); do
    [ "$(loads)" -gt "$played" ] && break
    sleep 0.1
done
[ "$(loads)" -gt "$played" ] || fail "the saved level did not start in play"
sleep 1
quit_game
