#!/usr/bin/env bash
# A user folder that cannot be written, and a full one, through the window. A first game makes a
# good save. Then the game starts on that folder mounted read-only, and again on a small tmpfs
# that is full: each time a window tells at start that progress will not be saved, a notice over
# the game tells at once that the rank-up's save failed, and a window at exit that the save
# failed; the previous save must stay byte for byte. The mounts live in a
# mount namespace of their own (unshare -m); without the right to make one the test says so and
# ends with 77 (skipped).
# Arguments: program, data folder, work folder (the data home), screenshot folder.
set -u
program=$1
data=$2
work=$3
shots=$4
mkdir -p "$shots"
user="$work/Quorvel Entertainment/Brinemoor"
DRIVER_NAME=save-trouble-driver
LOG="$user/log.htm"
. "$(dirname "$0")/../../support/window-driver.sh"
export XDG_DATA_HOME="$work"

if ! unshare -m true 2>/dev/null || ! unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' 2>/dev/null; then
    echo "save-trouble: SKIPPED: this user cannot make a mount namespace with a tmpfs (unshare -m)" >&2
    exit 77
fi

# Run 1: a good save, made by the game itself playing good-save.lua: a new player named "Player"
# goes on to the tank, and the game, closed with Alt+F4, saves; the troubled runs start on that
# named player. Its clock is today's, so that the troubled runs find a save left moments ago.
here=$(cd "$(dirname "$0")" && pwd)
"$program" "-scenario=$here/good-save.lua" "-scenario-kit=$here/../../app/scenario-kit.lua" \
    "-scenario-output=$shots" "-clock=$(date +%s)" "$data" || fail "the first game ended with an error"
cp "$user/GameInfo.xml" "$work/good-save.xml"

# Runs the game in a mount namespace where the user folder is made by the given set-up commands;
# the game plays save-trouble.lua (its pictures in the screenshot folder's folder of the label);
# checks the windows at start and at exit, and that none comes with the save in play; the
# program's standard error goes to the given file.
troubled_run() {
    local label=$1 setup=$2
    local err="$work/$label.err" output="$shots/$label" box deadline
    mkdir -p "$output"
    unshare -m bash -c "set -e; $setup
        \"\$0\" \"-scenario=$here/save-trouble.lua\" \"-scenario-kit=$here/../../app/scenario-kit.lua\" \
            \"-scenario-output=$output\" \"-clock=$(date +%s)\" \"\$1\" 2>\"$err\"; echo \$? >\"$work/$label.code\"
        cmp \"$user/GameInfo.xml\" \"$work/good-save.xml\" && echo whole >\"$work/$label.save\"
        ls \"$user\" >\"$work/$label.files\"" "$program" "$data" &
    pid=$!
    box=$(box_named "Brinemoor: saved game" "$pid")
    [ -n "$box" ] || fail "$label: no window told at start that progress will not be saved"
    wait_box_drawn "$box"
    import -window root "$shots/$label-start.png" || fail "no screenshot"
    close_box "$box"
    LOG="$err"
    # The save in play: a window for it would hold the game inside the save, before the notice's
    # picture; the picture comes only when the save in play is over without one.
    deadline=$((SECONDS + $(limit 240)))
    until [ -f "$output/notice.png" ]; do
        xwininfo -root -tree 2>/dev/null | grep -qF '"Brinemoor: saved game": (' &&
            fail "$label: the failed save in play opened a window"
        kill -0 "$pid" 2>/dev/null || fail "$label: the game ended before its notice of the failed save"
        [ "$SECONDS" -lt "$deadline" ] || fail "$label: no notice of the failed save in $(limit 240) s"
        sleep 0.1
    done
    box=$(box_named "Brinemoor: saved game" "$pid")
    [ -n "$box" ] || fail "$label: no window told that the save failed"
    wait_box_drawn "$box"
    import -window root "$shots/$label-exit.png" || fail "no screenshot"
    close_box "$box"
    wait "$pid"
    pid=""
    [ "$(cat "$work/$label.code" 2>/dev/null)" = 0 ] || fail "$label: the game ended with $(cat "$work/$label.code" 2>/dev/null)"
    [ -f "$work/$label.save" ] || fail "$label: the previous save was changed"
    grep -q "progress will not be saved" "$err" || fail "$label: no start line on standard error"
    # Each line stands on standard error once for each sink there (the game's clock is the
    # scenario's, so lines of one second read the same): the sinks counted by the start's line,
    # the failed save in play before the notice, the one at exit after it.
    local sinks first_failure last_failure first_notice last_notice
    sinks=$(grep -c "Application started!" "$err")
    first_failure=$(grep -n "Cannot save the game" "$err" | head -n 1 | cut -d: -f1)
    last_failure=$(grep -n "Cannot save the game" "$err" | tail -n 1 | cut -d: -f1)
    first_notice=$(grep -n "Save notice shown" "$err" | head -n 1 | cut -d: -f1)
    last_notice=$(grep -n "Save notice shown" "$err" | tail -n 1 | cut -d: -f1)
    [ -n "$first_notice" ] && [ "$(grep -c "Save notice shown" "$err")" = "$sinks" ] ||
        fail "$label: the notice in play was not shown once"
    [ -n "$first_failure" ] && [ "$first_failure" -lt "$first_notice" ] && [ "$last_failure" -gt "$last_notice" ] ||
        fail "$label: no lines of the failed saves in play and at exit"
    echo "save-trouble: $label told at start and at the failed save; the previous save is whole"
}

troubled_run read-only "mount --bind \"$user\" \"$user\"; mount -o remount,ro,bind \"$user\" \"$user\""
troubled_run full "mount -t tmpfs -o size=1m tmpfs \"$user\"; cp -a \"$work/good-save.xml\" \"$user/GameInfo.xml\"
    cp -a \"$work/good-save.xml\" \"$user/GameInfo.xml.bak1\"
    dd if=/dev/zero of=\"$user/filler\" bs=4k 2>/dev/null || true"
grep -q "GameInfo.xml.tmp-" "$work/full.files" && fail "full: a temporary file was left"
exit 0
