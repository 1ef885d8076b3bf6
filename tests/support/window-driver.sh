# The common steps of the end-to-end drivers that play the game through its window, as a player
# would: start the program, wait for log lines, move, click, drag and type in design coordinates,
# take screenshots, quit with Alt+F4. A driver sets DRIVER_NAME and LOG (the log.htm to watch)
# and sources this file; `fail` ends the program and the driver with exit code 3.
#
# Design coordinates are 1024x768 with y up; the window's have y down.

DRIVER_NAME=${DRIVER_NAME:-driver}
pid=""
window=""
# Every limit below is a number of seconds times this scale, which the end-to-end scripts set from
# the machine's load (tests/frame/EndToEndCommon.cmake): the waits end on the game's own signals
# (its window, its log lines), and only their limits depend on how busy the machine is.
E2E_TIME_SCALE=${BRINEMOOR_E2E_TIME_SCALE:-1}

# The number of 0.1 s polls in the given seconds, scaled. The scale the script set at its start
# may have been taken on a quiet machine that got busy since (a long run beside others that start
# later): the load now, reckoned the same way, raises it.
E2E_PROCESSORS=$(nproc 2>/dev/null || echo 1)
polls() {
    local scale=$E2E_TIME_SCALE load now
    read -r load _ </proc/loadavg 2>/dev/null || load=0
    now=$((1 + ${load%%.*} / E2E_PROCESSORS))
    [ "$now" -gt 6 ] && now=6
    [ "$now" -gt "$scale" ] && scale=$now
    echo $(($1 * 10 * scale))
}

# The given seconds, scaled as the polls are.
limit() { echo $(($(polls "$1") / 10)); }

fail() {
    echo "$DRIVER_NAME: $1" >&2
    # The game's last words, for a failure seen only in CI's output.
    if [ -n "${LOG:-}" ] && [ -f "$LOG" ]; then
        echo "$DRIVER_NAME: the log ends with:" >&2
        grep -aoE "[0-9:]{8}&gt; [^<]*" "$LOG" | tail -n 12 | sed 's/&gt;/>/; s/^/    /' >&2
    fi
    # The program's own children too (the screensaver program starts the game as one): one left
    # running holds the test's output open, and the test waits on it to its time limit.
    [ -n "$pid" ] && pkill -P "$pid" 2>/dev/null
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid"
    exit 3
}

# Waits up to 60 s (scaled) for the game's window: the one named "Brinemoor" that the process
# given owns (any such window when none is given, for a program that starts the game as its
# child). A search that meets a window closing under it fails at once with BadWindow, so it is
# asked again until the window is there.
wait_for_window() {
    local owner=$1 watched=${2:-$pid} deadline=$((SECONDS + $(limit 60)))
    window=""
    while [ "$SECONDS" -lt "$deadline" ]; do
        if [ -n "$owner" ]; then
            window=$(xdotool search --all --onlyvisible --pid "$owner" --name '^Brinemoor$' 2>/dev/null | head -n 1)
        else
            window=$(xdotool search --onlyvisible --name '^Brinemoor$' 2>/dev/null | head -n 1)
        fi
        [ -n "$window" ] && return 0
        kill -0 "$watched" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    fail "the window never appeared (display $DISPLAY)"
}

# Starts the program on a data folder and waits for its window. The way on from there (the load
# screen's click, a new profile's name) is the scenarios' (tests/app/README.md): a driver that
# needs it runs the program with a scenario.
start_game() {
    "$1" "$2" &
    pid=$!
    wait_for_window "$pid"
}

# Waits up to the given seconds (60 unless told), scaled, for a text in the log.
wait_for() {
    local tries
    tries=$(polls "${2:-60}")
    for _ in $(seq 1 "$tries"); do
        [ -f "$LOG" ] && grep -qF -- "$1" "$LOG" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\""
        sleep 0.1
    done
    fail "the log never showed \"$1\""
}

# How many times a text stands in the log.
log_count() {
    # Occurrences, not lines: the game's log.htm may hold many entries on one line.
    local n
    n=$(grep -oF -- "$1" "$LOG" 2>/dev/null | wc -l)
    echo "${n:-0}"
}

# The pointer and the keys go through the X server's queue, which the game reads in order, each
# event before the next frame: nothing waits after them. A step that needs the game to have read
# an event first (a move it must see in an earlier frame than the next) waits for its frames
# (`wait_frames`); one that needs the game's answer waits for that. The X server delivers the
# pointer's warp and the buttons in the order they were sent.
# (`mousemove --sync` is not used: it can wait forever for a pointer that is at its place already.)
move() { xdotool mousemove --window "$window" "$1" $((768 - $2)); }
click() {
    move "$1" "$2"
    xdotool mousedown 1
    xdotool mouseup 1
}

# Drags with the left button held from the first point through the following ones, each point
# read by a frame of its own.
drag() {
    move "$1" "$2"
    xdotool mousedown 1
    wait_frames
    shift 2
    while [ $# -ge 2 ]; do
        move "$1" "$2"
        wait_frames
        shift 2
    done
    xdotool mouseup 1
}

# A digest of the window's picture as the X server holds it.
window_picture() { import -window "$window" rgb:- 2>/dev/null | md5sum; }

# Waits until the game's window has shown three new pictures: an event sent before the call has
# then been read by a frame of the game (the frame that was drawing when it came presents first,
# the next one reads it; the third is room for a picture the screen drew the same twice). The
# views this is used on move every frame (the fish, the bubbles); up to 30 s, scaled.
wait_frames() {
    local last now seen=0 deadline=$((SECONDS + $(limit 30)))
    last=$(window_picture)
    while [ "$SECONDS" -lt "$deadline" ]; do
        now=$(window_picture)
        if [ "$now" != "$last" ]; then
            seen=$((seen + 1))
            [ "$seen" -ge 3 ] && return 0
            last=$now
        fi
        kill -0 "$pid" 2>/dev/null || fail "the program ended while its frames were awaited"
    done
    fail "the window showed no new picture for $(limit 30) s"
}

# Waits until the start has loaded and its main loop runs: a quit before that ends the program at
# once, without its shutdown, and keys are not yet read.
wait_until_running() {
    wait_for "Application: the main loop starts" 120
}

key() { xdotool key --clearmodifiers "$@"; }

shot() { import -window "$window" "$1" || fail "no screenshot $1"; }

# Waits up to the given seconds (scaled) for the process to end; false while it still runs.
wait_ended() {
    timeout "$(limit "$2")" tail --pid="$1" -s 0.1 -f /dev/null 2>/dev/null
    ! kill -0 "$1" 2>/dev/null
}

# Alt+F4, then waits for the program to end; returns its exit code.
quit_game() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    wait_ended "$pid" 30 || fail "Alt+F4 did not end the program"
    wait "$pid"
}

# ---- message boxes ----

# Waits up to 60 s for a message box of that exact title; prints its id. SDL's boxes carry their
# title as UTF-8 only, which xdotool's search does not read; xwininfo does. Their text needs the
# X core fonts (xfonts-base) under Xvfb.
box_named() {
    local id=""
    for _ in $(seq 1 600); do
        id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (" | awk '{print $1}' | head -n 1)
        [ -n "$id" ] && break
        [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null && break
        sleep 0.1
    done
    echo "$id"
}

# Whether the window is mapped and viewable.
window_shown() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# Waits up to 30 s (scaled) until a message box is drawn: mapped, its size the same as at the
# look before, and more than one colour on it (its text and button over the background).
wait_box_drawn() {
    local id=$1 size last="" colours deadline=$((SECONDS + $(limit 30)))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if window_shown "$id"; then
            size=$(xwininfo -id "$id" 2>/dev/null | grep -E "Width|Height" | tr -d ' \n')
            colours=$(import -window "$id" -format %k info: 2>/dev/null)
            [ -n "$size" ] && [ "$size" = "$last" ] && [ "${colours:-0}" -gt 1 ] && return 0
            last=$size
        fi
        sleep 0.1
    done
    fail "the box $id was never drawn"
}

# Waits up to 30 s (scaled) until the window is gone or unmapped.
wait_box_gone() {
    local deadline=$((SECONDS + $(limit 30)))
    while window_shown "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Closes a message box with its default button (Return) and waits until it is gone.
close_box() {
    timeout "$(limit 10)" xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool key Return
    wait_box_gone "$1" || fail "Return did not close the box $1"
}

# ---- the hidden-object mode ----

# ---- the tank screen ----

# ---- the mouse wheel ----

