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
    local owner=$1 watched=${2:-$pid} logged
    window=""
    for _ in $(seq 1 "$(polls 60)"); do
        # The game logs its window's id once it is shown ("Window: X11 window N"): the last such
        # line names this start's window, without a search over every window of a display that
        # others' windows keep changing, once the window it names is the program's own (a start
        # may append to the log of an earlier one or begin a new log, and X may give the new
        # window the id of an ended program's).
        if [ -n "$owner" ] && [ -n "${LOG:-}" ]; then
            logged=$(grep -aoE "Window: X11 window [0-9]+" "$LOG" 2>/dev/null | tail -n 1 | sed 's/.* //')
            if [ -n "$logged" ] && [ "$(xdotool getwindowpid "$logged" 2>/dev/null)" = "$owner" ]; then
                window=$logged
                return 0
            fi
        fi
        if [ -n "$owner" ]; then
            window=$(xdotool search --all --pid "$owner" --name '^Brinemoor$' 2>/dev/null | head -n 1)
        else
            window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)
        fi
        [ -n "$window" ] && return 0
        kill -0 "$watched" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    fail "the window never appeared (display $DISPLAY)"
}

# Starts the program on a data folder and waits for its window. A new profile's first start asks
# for the player's name once the load screen has gone; the kit answers it with NEW_PLAYER_NAME
# ("Player" unless set) in the background, as soon as the game logs the question and its popup is
# in place, so that a driver goes on to the tank as before. A driver that tests the question itself
# sets ANSWER_NAME_QUESTION=no.
start_game() {
    "$1" "$2" &
    pid=$!
    wait_for_window "$pid"
    [ "${ANSWER_NAME_QUESTION:-yes}" = no ] || answer_name_question &
}

# The kit's answer to the name question (see start_game): one answer per question the game logs
# after the start, until the program ends; a name that another profile has is asked again, and the
# next answer adds a number. The name is typed once the popup is in place; keys that come while the
# screen changes its layers are not taken, so an answer that the game does not take (no "named" and
# no new question within a few seconds) is typed again over a cleared field.
answer_name_question() {
    local question="a new player is asked for a name" popup="Demo: popup on screen NewPlayerNamePopup"
    local named="Demo: the new player is named" placed="Popup group: NewPlayerNamePopup in place"
    local asked answered popups tries=0 names last
    asked=$(log_count "$question")
    popups=$(log_count "$popup")
    answered=$asked
    while kill -0 "$pid" 2>/dev/null; do
        asked=$(log_count "$question")
        if [ "$asked" -gt "$answered" ] && [ "$(log_count "$popup")" -gt "$popups" ]; then
            last=$(grep -aoE "$popup|$placed" "$LOG" 2>/dev/null | tail -n 1)
            if [ "$last" != "$placed" ]; then
                sleep 0.1
                continue
            fi
            popups=$(log_count "$popup")
            answered=$asked
            tries=$((tries + 1))
            local name=${NEW_PLAYER_NAME:-Player}
            [ "$tries" -gt 1 ] && name="$name$tries"
            names=$(log_count "$named")
            for attempt in 1 2 3 4 5; do
                echo "${DRIVER_NAME:-driver}: the kit answers the name question with \"$name\"" \
                    "(attempt $attempt)"
                xdotool windowfocus --sync "$window" 2>/dev/null
                [ "$attempt" -gt 1 ] && xdotool key --delay 30 --repeat 14 BackSpace 2>/dev/null
                xdotool type --delay 60 "$name" 2>/dev/null
                sleep 0.2
                xdotool key --clearmodifiers Return 2>/dev/null
                local taken=no
                for _ in $(seq 1 "$(polls 5)"); do
                    if [ "$(log_count "$named")" -gt "$names" ] || [ "$(log_count "$question")" -gt "$asked" ]; then
                        taken=yes
                        break
                    fi
                    kill -0 "$pid" 2>/dev/null || return 0
                    sleep 0.1
                done
                [ "$taken" = yes ] && break
            done
        fi
        sleep 0.1
    done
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

# How many times the log holds the text, runs of blanks and line ends read as one space.
log_times() {
    [ -f "$LOG" ] || { echo 0; return; }
    tr '\n' ' ' <"$LOG" | sed 's/  */ /g' | grep -oF -- "$1" | wc -l
}

# Waits up to the given seconds (15 unless told), scaled, until the log holds the text the given
# number of times (counted as log_times counts).
wait_for_times() {
    for _ in $(seq 1 "$(polls "${3:-15}")"); do
        if [ "$(log_times "$1")" -ge "$2" ]; then
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\" $2 times"
        sleep 0.1
    done
    fail "the log never showed \"$1\" $2 times"
}

# Waits until the popup group's popup of that name, opened last, has scaled in to its full size:
# the game logs "Demo: popup on screen <name>" when an opening starts and "Popup group: <name> in
# place" when it ends (a popup answered on its way in never logs the second), so the last of the
# two lines in the log is the second.
popup_in_place() {
    local last
    wait_for "Demo: popup on screen $1"
    for _ in $(seq 1 "$(polls 15)"); do
        last=$(grep -aoE "Demo: popup on screen $1|Popup group: $1 in place" "$LOG" 2>/dev/null | tail -n 1)
        [ "$last" = "Popup group: $1 in place" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before the popup $1 was in place"
        sleep 0.1
    done
    fail "the popup $1 never came in place"
}

# How many times a text stands in the log.
log_count() {
    # Occurrences, not lines: the game's log.htm may hold many entries on one line.
    local n
    n=$(grep -oF -- "$1" "$LOG" 2>/dev/null | wc -l)
    echo "${n:-0}"
}

move() { xdotool mousemove --window "$window" "$1" $((768 - $2)); sleep 0.15; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.15; }

# Drags with the left button held from the first point through the following ones.
drag() {
    move "$1" "$2"
    xdotool mousedown 1
    sleep 0.1
    shift 2
    while [ $# -ge 2 ]; do
        move "$1" "$2"
        shift 2
    done
    xdotool mouseup 1
    sleep 0.15
}

# The tank screen's regime as the log last told it: "<regime> shows" or "<regime> settled".
last_regime() {
    grep -aoE "Tank screen: regime [A-Za-z]+ (shows|settled)" "$LOG" 2>/dev/null | tail -n 1 |
        sed 's/^Tank screen: regime //'
}

# Moves to a point of the tank screen, waits up to 30 s (scaled) until the regime given has settled
# there (its panels in place: a press while they come in, after an idle hide or a change of player,
# is not taken), then presses. The move itself brings back panels hidden for idling. The idle
# timer also runs while a popup covers the tank, so the panels may hide in the very frame that
# takes the press: when the game says so within a second of the press, the press is made again.
press_when_settled() {
    local regime=$1 step attempt hidden
    for attempt in 1 2 3; do
        step=0
        move "$2" "$3"
        for _ in $(seq 1 "$(polls 30)"); do
            [ "$(last_regime)" = "$regime settled" ] && break
            # Panels hidden for idling while the kit waited come back on a move: one a second, a
            # pixel aside and back, while another regime stands.
            step=$((step + 1))
            if [ $((step % 10)) -eq 0 ] && [ "$(last_regime)" != "$regime shows" ]; then
                move $(($2 + 1)) "$3"
                move "$2" "$3"
            fi
            sleep 0.1
        done
        [ "$(last_regime)" = "$regime settled" ] || fail "the regime $regime never settled (last: $(last_regime))"
        hidden=$(log_count "Tank screen: the panels hide after idling")
        click "$2" "$3"
        for _ in $(seq 1 10); do
            [ "$(log_count "Tank screen: the panels hide after idling")" -gt "$hidden" ] && break
            sleep 0.1
        done
        [ "$(log_count "Tank screen: the panels hide after idling")" -gt "$hidden" ] || return 0
        echo "$DRIVER_NAME: the panels hid for idling as $2, $3 was pressed (attempt $attempt)"
        # Away and back, so the panels return for the next attempt.
        move $(($2 + 1)) "$3"
    done
    fail "the panels hid for idling at every press of $2, $3"
}

# Screenshots <prefix>-1.png, -2.png ... 0.3 s apart for the given seconds, at least <least> and at
# most <most> of them: a short effect, slowed down with game_speed, is caught even when each shot
# takes seconds on a busy machine.
shots_for() {
    local prefix=$1 seconds=$2 least=$3 most=$4 start=$SECONDS i=0
    while [ "$i" -lt "$least" ] || { [ $((SECONDS - start)) -lt "$seconds" ] && [ "$i" -lt "$most" ]; }; do
        i=$((i + 1))
        shot "$prefix-$i.png"
        sleep 0.3
    done
}

# Waits until the start has loaded and its main loop runs (its first frame caps the frame rate):
# a quit before that ends the program at once, without its shutdown, and keys are not yet read.
wait_until_running() {
    wait_for "Brinemoor demo data loaded" 120
    wait_for "Demo: frame rate capped at"
}

# Passes the load screen: once the demo data is loaded, the load screen is clicked until it leads
# on (a click before its "click to continue" is not taken, and that comes later on a busy machine).
pass_load_screen() {
    local clicks
    wait_for "Brinemoor demo data loaded" 120
    clicks=$(log_count "Load screen: to the tank")
    for _ in $(seq 1 20); do
        click 512 384
        for _ in $(seq 1 "$(polls 3)"); do
            [ "$(log_count "Load screen: to the tank")" -gt "$clicks" ] && return 0
            kill -0 "$pid" 2>/dev/null || fail "the program ended on the load screen"
            sleep 0.1
        done
    done
    fail "the load screen never led to the tank"
}

# From the start to the tank, as most drivers begin: past the load screen, the tank screen shows
# (the kit answers a new profile's name question meanwhile) and its panels settle.
enter_tank() {
    pass_load_screen
    wait_for "Demo: the tank screen shows"
    for _ in $(seq 1 "$(polls 30)"); do
        [ "$(last_regime)" = "Tank settled" ] && return 0
        sleep 0.1
    done
    fail "the tank screen never settled (last: $(last_regime))"
}

# Developer mode: Ctrl and the mouse wheel over the water set the game's speed. Button 5 slows
# and 4 speeds up; ten steps down reach the slowest (a hundredth), where fish hold still between a
# question and a press or a shot, six up from there are the normal speed again, and from the
# normal speed two down are three tenths.
game_speed() {
    move 60 450
    xdotool keydown ctrl
    xdotool click --repeat "$2" --delay 30 "$1"
    xdotool keyup ctrl
}

# Developer mode: holds B until the game has written the boxes of the fish ("Fish: developer box
# of ..."); prints how many box lines the log held before, so that the caller reads the new ones.
show_fish_boxes() {
    local before
    before=$(log_count "Fish: developer box of")
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool keydown b
    for _ in $(seq 1 "$(polls 5)"); do
        [ "$(log_count "Fish: developer box of")" -gt "$before" ] && break
        sleep 0.05
    done
    xdotool keyup b
    echo "$before"
}

# Developer mode: shows the boxes of the fish, then prints each fish's point in design coordinates
# and its name, as those boxes gave them: "x y name", a line each.
fish_boxes() {
    local before
    before=$(show_fish_boxes)
    grep -aoE "Fish: developer box of [^<;]* at -?[0-9]+, -?[0-9]+" "$LOG" | tail -n +$((before + 1)) |
        sed -E 's/^Fish: developer box of (.*) at (-?[0-9]+), (-?[0-9]+)$/\2 \3 \1/'
}

type_text() { xdotool type --delay 60 "$1"; sleep 0.2; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.2; }

shot() { import -window "$window" "$1" || fail "no screenshot $1"; }

# Alt+F4, then waits for the program to end; returns its exit code.
quit_game() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 1 "$(polls 30)"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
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

# Closes a message box with its default button (Return).
close_box() {
    xdotool windowfocus "$1" 2>/dev/null
    xdotool key Return
    sleep 0.3
}

# ---- the hidden-object mode ----

# From the tank screen through the toolkit menu into the hidden-object screen; sets level_file to
# the file of the level it opened, in the given data folder.
# Each step waits for a line of its own: the log may hold the same lines of an earlier visit.
enter_hidden_object_level() {
    local menus screens loads
    menus=$(log_times "Demo: the toolkit menu shows")
    screens=$(log_times "ISpy: the hidden-object screen opens")
    loads=$(log_times "Items on level: ")
    click 976 720
    wait_for_times "Demo: the toolkit menu shows" $((menus + 1)) 60
    sleep 0.5
    click 752 300
    wait_for_times "ISpy: the hidden-object screen opens" $((screens + 1)) 60
    wait_for_times "Items on level: " $((loads + 1)) 60
    local level stem
    level=$(grep -o 'Level: Level_[A-Za-z]*' "$LOG" | tail -n 1 | sed 's/Level: //')
    [ -n "$level" ] || fail "no level id in the log"
    stem=$(echo "${level#Level_}" | tr 'A-Z' 'a-z')
    level_file="$1/ISpy/Levels/$stem.xml"
    [ -f "$level_file" ] || fail "no level file $level_file"
}

# The tutorial: a step ignores the click that would hide it for its first two seconds of game
# time, which on a loaded machine last longer than two on the clock; the click is tried again.
hide_tutorial_step() {
    for _ in 1 2 3 4; do
        click 512 250
        sleep 1.5
        [ "$(log_count "ISpy tutorial: step $1 hidden")" -gt 0 ] && return 0
    done
    fail "step $1 was never hidden"
}

# The log's texts that match the pattern (grep -E) since the last level load ("Items on level: "),
# one a line. The log is HTML with no line ends of its own: its entries are told apart by their
# texts, not by lines.
since_level_load() {
    grep -aoE "Items on level: |$1" "$LOG" 2>/dev/null |
        awk '/^Items on level: $/ { n = 0; next } { texts[n++] = $0 } END { for (i = 0; i < n; i++) print texts[i] }'
}

# Clicks every item of the level file at its place: each Sprite with a name, at its x and y. When
# the log lists what this play offers ("ISpy to find: " lines after the last level load), those
# items are clicked in that order, each again until the log tells it found (three rounds at most).
click_level_items() {
    local items="$LOG.items"
    local ids id round place
    ids=$(since_level_load 'ISpy to find: [A-Za-z0-9_]+' | sed 's/ISpy to find: //')
    if [ -n "$ids" ]; then
        local settled
        settled=$(log_count "ISpy level settled")
        # Later rounds press a little beside the middle, and wait out the wrong clicks' window.
        local offsets=("0 0" "0 0" "-8 -8" "8 8")
        for round in 0 1 2 3; do
            local left=0 dx dy x y
            read -r dx dy <<<"${offsets[$round]}"
            for id in $ids; do
                # A click after the level is settled would close its statistics screen.
                [ "$(log_count "ISpy level settled")" -gt "$settled" ] && return 0
                since_level_load 'ISpy found: [A-Za-z0-9_]+' | grep -qx "ISpy found: $id" && continue
                place=$(grep -o "<Sprite id=\"$id\" name=\"[^\"]*\" texture=\"[^\"]*\" x=\"[0-9]*\" y=\"[0-9]*\"" "$1" |
                    sed 's/.* x="\([0-9]*\)" y="\([0-9]*\)"/\1 \2/')
                [ -n "$place" ] || continue
                read -r x y <<<"$place"
                left=$((left + 1))
                echo "$DRIVER_NAME: round $round clicks $id at $((x + dx)), $((y + dy))" >&2
                click $((x + dx)) $((y + dy))
                sleep 0.45
            done
            [ "$left" -eq 0 ] && return 0
            sleep 4
        done
        return 0
    fi
    grep -o '<Sprite id="[^"]*" name="[^"]*" texture="[^"]*" x="[0-9]*" y="[0-9]*"' "$1" |
        sed 's/.* x="\([0-9]*\)" y="\([0-9]*\)"/\1 \2/' >"$items"
    [ -s "$items" ] || fail "no items in $1"
    while read -r x y; do
        click "$x" "$y"
        sleep 0.3
    done <"$items"
}

# After a level the reward falls into the tank as coins; waits until the money counter has booked
# them all, the player's money before the level given.
wait_for_reward_booked() {
    local reward
    reward=$(grep -o 'ISpy: the level paid [0-9]* in coins' "$LOG" | tail -n 1 | grep -o '[0-9]*' | head -n 1)
    [ -n "$reward" ] || fail "no reward in the log"
    wait_for "coins booked, money now $(($1 + reward))" 60
}

# ---- the tank screen ----

# Takes the sponge and wipes the glass in rows 20 pixels apart over the whole height where blots
# lie, back and forth, then waits for the tank to be clean.
sponge_the_glass() {
    local taken
    taken=$(log_count "SpongePanel: the sponge is taken")
    press_when_settled Tank 424 56
    wait_for_times "SpongePanel: the sponge is taken" $((taken + 1))
    sleep 0.6
    local points=() x0=8 x1=1016 t
    for y in $(seq 186 20 706); do
        points+=("$x0" "$y" "$x1" "$y")
        t=$x0
        x0=$x1
        x1=$t
    done
    drag "${points[@]}"
    wait_for "SpongePanel: the tank is clean" 20
}

# ---- the mouse wheel ----

# Turns the wheel one notch at a point (button 4 up, 5 down) and waits up to 15 s (scaled) until
# the log holds the text once more than before: wheel_at <x> <y> <button> <text>.
wheel_at() {
    local before
    before=$(log_count "$4")
    move "$1" "$2"
    xdotool click "$3"
    for _ in $(seq 1 "$(polls 15)"); do
        [ "$(log_count "$4")" -gt "$before" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before the wheel brought \"$4\""
        sleep 0.1
    done
    fail "the wheel at $1, $2 never brought \"$4\""
}
