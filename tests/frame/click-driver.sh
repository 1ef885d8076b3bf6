#!/usr/bin/env bash
# Runs inside the test display: starts the program, then clicks the middle of its window from
# outside (a real X pointer event through SDL) until the program ends. Exit code: the program's.
set -u
program=$1
data=$2
# Limits scale with the machine's load (tests/frame/EndToEndCommon.cmake).
scale=${BRINEMOOR_E2E_TIME_SCALE:-1}
"$program" "$data" &
pid=$!
# A search that meets a window closing under it fails at once with BadWindow, so it is
# asked again until the window is there.
window=""
for _ in $(seq 1 $((300 * scale))); do
    window=$(xdotool search --all --pid "$pid" --name '^Brinemoor$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid"
    echo "click-driver: the window never appeared" >&2
    exit 2
fi
# The start script pushes the layer after the window opens: press again until it answers.
for _ in $(seq 1 $((150 * scale))); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool mousemove --window "$window" 512 384 click 1 2>/dev/null
    sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
    echo "click-driver: the program did not end after the clicks" >&2
    kill "$pid"
fi
wait "$pid"
