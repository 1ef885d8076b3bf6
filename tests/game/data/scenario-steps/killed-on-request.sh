#!/usr/bin/env bash
# Runs the program given (its words follow) and ends with its exit code, except when a scenario
# asked for its own kill: it writes the file "kill-asked" into XDG_DATA_HOME just before it sends
# SIGKILL to the game, and that end counts as a passed start (the file is removed), so that the
# next start of the scenario reads what the game left on disk at that moment.
"$@"
code=$?
marker="${XDG_DATA_HOME:?}/kill-asked"
if [ -e "$marker" ]; then
    rm -f "$marker"
    if [ "$code" -eq 137 ]; then
        echo "scenario: the game was killed as its scenario asked"
        exit 0
    fi
    echo "scenario: the game asked for its kill but ended with $code" >&2
fi
exit "$code"
