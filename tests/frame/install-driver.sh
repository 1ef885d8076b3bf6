#!/usr/bin/env bash
# Runs inside the test display, as a player would after `cmake --install`: everything is started
# from the prefix by its path, with no data folder and from a folder that holds no game data.
# 1. the game: its window and its main loop, Alt+F4 with exit code 0; it records its install path
#    in the registry file (the way on to the tank is the session scenario's);
# 2. the screensaver program's /s finds the game through that install path, and a fast sweep of
#    the mouse (jumps of the pointer) ends the game's screensaver view;
# 3. with the registry file gone, /s finds the game beside itself, and a click ends the view;
# 4. /p <window> paints the preview into a window of another program and ends when that window
#    is destroyed.
# Arguments: prefix, log file, screenshot folder, an empty folder to start from, the preview pane
# program (a plain window that prints its id).
# Exit code 0, or 3 when a step never landed.
set -u
prefix=$1
log=$2
shots=$3
elsewhere=$4
pane_program=$5
mkdir -p "$shots" "$elsewhere"
DRIVER_NAME=install-driver
LOG=$log
. "$(dirname "$0")/../support/window-driver.sh"
registry="$XDG_CONFIG_HOME/Brinemoor/registry.xml"
cd "$elsewhere" || exit 3

# Waits for the game's window while the program started as $pid runs.
wait_for_window() {
    window=""
    for _ in $(seq 1 600); do
        window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "$1 ended before the game's window appeared"
        sleep 0.1
    done
    fail "the game's window never appeared ($1)"
}

# Waits until the program started as $pid ends by itself and checks its exit code 0.
wait_for_end() {
    wait_ended "$pid" 30 || fail "$1"
    wait "$pid"
    local code=$?
    [ "$code" -eq 0 ] || fail "the program ended with $code after: $1"
    pid=""
}

# Keeps the log of one run beside the next one's.
keep_log() {
    [ -f "$LOG" ] && mv "$LOG" "$shots/$1-log.htm"
}

# 1. The installed game.
"$prefix/bin/Brinemoor" 2>"$shots/game.txt" &
pid=$!
wait_for_window "the game"
wait_until_running
shot "$shots/installed-game.png"
quit_game
code=$?
[ "$code" -eq 0 ] || fail "the installed game ended with $code at Alt+F4"
pid=""
grep -qF "Application shutdown!" "$LOG" || fail "the game's log lacks \"Application shutdown!\""
grep -qF "<Value name=\"InstallPath\" type=\"string\" data=\"$prefix/bin/\" />" "$registry" ||
    fail "the registry file $registry does not name $prefix/bin/ as the install path"
keep_log game

# 2. The screensaver through the install path; ended by a fast sweep of the mouse.
"$prefix/bin/BrinemoorScreensaver" /s 2>"$shots/screensaver-sweep.txt" &
pid=$!
wait_for_window "the screensaver program"
wait_for "Screensaver: the zoom-in has ended"
shot "$shots/installed-screensaver.png"
# The view ends on a move whose squared distance per second since the move before is more than
# 70000: a slow drag never ends it, a sudden jump does. Moves the game reads in one frame are no
# time apart and end nothing; a jump read in a later frame than the move before ends it when less
# than about 13 s of the game's time lie between them (a jump from corner to corner, some 950
# pixels of the game's screen: 950 * 950 / 70000; a step of 10 pixels would need less than 1.5 ms).
# So the hand notes a corner, waits until the game's frames have read it, and jumps to the far one.
move 20 748
wait_frames
xdotool mousemove --window "$window" 1000 740
wait_for_end "the screensaver did not end on a fast sweep of the mouse"
grep -qF "starting \"$prefix/bin/Brinemoor\" -screensaver in \"$prefix/bin\" (the \"InstallPath\" value in" \
    "$shots/screensaver-sweep.txt" || fail "the screensaver did not take the install path: $(cat "$shots/screensaver-sweep.txt")"
grep -qF "Screensaver: ended by the user" "$LOG" || fail "the view did not end by the user's move"
keep_log sweep

# 3. No registry file: the game beside the screensaver program; ended by a click.
rm -f "$registry"
"$prefix/bin/BrinemoorScreensaver" /s 2>"$shots/screensaver-click.txt" &
pid=$!
wait_for_window "the screensaver program"
wait_for "Screensaver: the zoom-in has ended"
# Once the zoom-in has ended, the view is armed: the first press ends it.
xdotool mousemove --window "$window" 512 384 click 1
wait_for_end "the screensaver did not end on a click"
grep -qF "starting \"$prefix/bin/Brinemoor\" -screensaver in \"$prefix/bin\" (beside the screensaver program)" \
    "$shots/screensaver-click.txt" || fail "the screensaver did not find the game beside itself: $(cat "$shots/screensaver-click.txt")"
grep -qF "Screensaver: ended by the user" "$LOG" || fail "the view did not end by the user's click"
keep_log click

# 4. The preview in the window of another program, as a screensaver settings pane hands it over.
# The pane program prints its window's id once the window is there: read from a pipe held open
# while it runs, the line is waited for as it comes (or the pipe's end, when the program ends).
mkfifo "$shots/pane.fifo"
"$pane_program" >"$shots/pane.fifo" &
pane_pid=$!
exec 5<"$shots/pane.fifo"
pane=""
read -r -t "$(limit 10)" pane <&5
[ -n "$pane" ] || fail "the preview pane never appeared"
"$prefix/bin/BrinemoorScreensaver" /p "$pane" 2>"$shots/screensaver-preview.txt" &
pid=$!
# The preview paints the pane over and over on exposure; once its picture's colours are there the
# screenshot shows them. It must still be running: only the pane's end ends it.
deadline=$((SECONDS + $(limit 30)))
colours=0
while [ "${colours:-0}" -le 16 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the preview never painted its pane"
    kill -0 "$pid" 2>/dev/null || break
    import -window "$pane" "$shots/installed-preview.png" 2>/dev/null || continue
    colours=$(identify -format %k "$shots/installed-preview.png" 2>/dev/null || echo 0)
done
kill -0 "$pid" 2>/dev/null || fail "the preview ended while its pane was there: $(cat "$shots/screensaver-preview.txt")"
kill "$pane_pid"
wait "$pane_pid" 2>/dev/null
exec 5<&-
wait_for_end "the preview did not end when its pane went away"
exit 0
