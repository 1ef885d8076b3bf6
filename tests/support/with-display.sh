#!/usr/bin/env bash
# Runs a command under a virtual X display of its own, taking the arguments of `xvfb-run -a -s
# "<server arguments>" <command...>`. The server picks a free display number itself and reports
# it once it accepts connections (-displayfd), so tests started at the same moment never end up
# on one display, as the number xvfb-run -a guesses from lock files can make them. The wait for
# the server is its own signal, limited to 60 s times BRINEMOOR_E2E_TIME_SCALE (1 unless set).
set -u
server_args="-screen 0 1280x1024x24"
while [ $# -gt 0 ]; do
    case "$1" in
    -a) shift ;;
    -s)
        server_args=$2
        shift 2
        ;;
    --)
        shift
        break
        ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || {
    echo "with-display: no command" >&2
    exit 2
}

folder=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
# The server writes its display number into a pipe once it accepts connections; the read below
# waits for that line (or for the pipe's end, when the server ends first).
mkfifo "$folder/display"
# shellcheck disable=SC2086
# -noreset: by default the server resets once its last client has gone, as the game is between two
# starts of one test; a start that connects during the reset (slow on a busy machine) finds no
# display.
Xvfb -displayfd 3 -nolisten tcp -noreset $server_args 3>"$folder/display" 2>"$folder/server.log" &
server=$!
stop_server() {
    kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$folder"
}
trap stop_server EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

scale=${BRINEMOOR_E2E_TIME_SCALE:-1}
number=""
read -r -t $((60 * scale)) number <"$folder/display"
if [ -z "$number" ]; then
    if kill -0 "$server" 2>/dev/null; then
        echo "with-display: the X server never reported its display in $((60 * scale)) s" >&2
    else
        echo "with-display: the X server did not start:" >&2
    fi
    cat "$folder/server.log" >&2
    exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY
"$@"
