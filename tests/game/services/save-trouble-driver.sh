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
# checks both windows; the program's standard error goes to the given file.
troubled_run() {
    local label=$1 setup=$2
    local err="$work/$label.err"
    unshare -m bash -c "set -e; $setup
        \"\$0\" \"\$1\" 2>\"$err\"; echo \$? >\"$work/$label.code\"
        cmp \"$user/GameInfo.xml\" \"$work/good-save.xml\" && echo whole >\"$work/$label.save\"
        ls \"$user\" >\"$work/$label.files\"" "$program" "$data" &
    pid=$!
    local box
    box=$(box_named "Brinemoor: saved game" "$pid")
    [ -n "$box" ] || fail "$label: no window told at start that progress will not be saved"
    sleep 0.5
    import -window root "$shots/$label-start.png" || fail "no screenshot"
    close_box "$box"
    window=""
    for _ in $(seq 1 600); do
        window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || fail "$label: the game window never appeared"
    LOG="$err"
    wait_for "Brinemoor demo data loaded" 120
    sleep 1
    import -window "$window" "$shots/$label-game.png" || fail "no screenshot"
    # Into the tank, where the developer's "+" key raises the rank, and the rank-up saves at once:
    # the failed save is told over the running game, not in a window in front of it.
    sleep 1.5
    click 512 384
    wait_for "Tank screen: regime Tank shows" 60
    sleep 1.5
    xdotool windowfocus --sync "$window" 2>/dev/null
    key plus
    wait_for "Save notice shown: Your progress could not be saved" 60
    sleep 0.5
    import -window "$window" "$shots/$label-notice.png" || fail "no screenshot"
    ! xwininfo -root -tree 2>/dev/null | grep -qF '"Brinemoor: saved game": (' ||
        fail "$label: the failed save in play opened a window"
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    box=$(box_named "Brinemoor: saved game" "$pid")
    [ -n "$box" ] || fail "$label: no window told that the save failed"
    sleep 0.5
    import -window root "$shots/$label-exit.png" || fail "no screenshot"
    close_box "$box"
    wait "$pid"
    pid=""
    [ "$(cat "$work/$label.code" 2>/dev/null)" = 0 ] || fail "$label: the game ended with $(cat "$work/$label.code" 2>/dev/null)"
    [ -f "$work/$label.save" ] || fail "$label: the previous save was changed"
    grep -q "progress will not be saved" "$err" || fail "$label: no start line on standard error"
    # Each line stands on standard error once for each sink there, with its time: counted once.
    [ "$(grep "Cannot save the game" "$err" | sort -u | wc -l)" -ge 2 ] ||
        fail "$label: no lines of the failed saves in play and at exit"
    [ "$(grep "Save notice shown" "$err" | sort -u | wc -l)" = 1 ] || fail "$label: the notice in play was not shown once"
    echo "save-trouble: $label told at start and at the failed save; the previous save is whole"
}

troubled_run read-only "mount --bind \"$user\" \"$user\"; mount -o remount,ro,bind \"$user\" \"$user\""
troubled_run full "mount -t tmpfs -o size=1m tmpfs \"$user\"; cp -a \"$work/good-save.xml\" \"$user/GameInfo.xml\"
    cp -a \"$work/good-save.xml\" \"$user/GameInfo.xml.bak1\"
    dd if=/dev/zero of=\"$user/filler\" bs=4k 2>/dev/null || true"
grep -q "GameInfo.xml.tmp-" "$work/full.files" && fail "full: a temporary file was left"
exit 0
