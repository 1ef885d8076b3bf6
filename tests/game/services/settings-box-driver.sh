#!/usr/bin/env bash
# Runs inside the test display: starts the program on a data folder whose Settings.xml cannot be
# read, waits for the box that tells so, and sends SIGTERM while the box is open: the program must
# end (nothing is there to save yet).
# Arguments: program, data folder. Exit code: 0, 3 when a step failed.
set -u
program=$1
data=$2
DRIVER_NAME=settings-box-driver
. "$(dirname "$0")/../../support/window-driver.sh"
"$program" "$data" 2>/dev/null &
pid=$!
box=$(box_named "Brinemoor: settings" "$pid")
[ -n "$box" ] || fail "no box tells that the settings cannot be read"
kill -TERM "$pid"
if ! wait_ended "$pid" 30; then
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    pid=""
    fail "SIGTERM did not end the program while its settings box was open"
fi
wait "$pid"
code=$?
pid=""
echo "$DRIVER_NAME: SIGTERM ended the program with $code while its settings box was open"
