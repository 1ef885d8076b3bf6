#!/usr/bin/env bash
# The start of two builds of the program in one interleaved run: round after round, the reference
# program and then the measured one each start twice on their own data (the first start brings the
# saved game into a fresh user folder, the second is a usual start and is the one timed), each in a
# display of its own (xvfb-run -a), and tell the times of their first drawn frame and of the end of
# their loading (BRINEMOOR_STARTUP_TIMES, from the process's start); the loading itself is timed
# from the log's "Splashes done" (read every 10 ms) to the end of the loading, the splashes' own
# fixed times aside. Prints each round with the load average, and the medians and their ratios
# (measured / reference).
# Usage: bench/startup_compare.sh REFERENCE_PROGRAM REFERENCE_DATA PROGRAM DATA [rounds (5)]
set -u
reference=$1 referenceData=$2 program=$3 data=$4 rounds=${5:-5}
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 BRINEMOOR_STARTUP_TIMES=1

# One start: prints "<first frame> <end of loading> <loading after the splashes>" in seconds, or
# nothing.
start_once() {
    local program=$1 data=$2 home=$3 output
    output=$(mktemp)
    XDG_DATA_HOME=$home XDG_CONFIG_HOME=$home/config xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c 'log="$4/Quorvel Entertainment/Brinemoor/log.htm" splashes=
                 rm -f "$log"
                 "$1" "$2" 2>"$3" & pid=$!
                 for _ in $(seq 1 18000); do
                     if [ -z "$splashes" ] && grep -qF "Splashes done" "$log" 2>/dev/null; then
                         splashes=$(date +%s.%N)
                     fi
                     if grep -q "startup: loading done" "$3"; then
                         echo "splashes-to-loaded $(echo "$(date +%s.%N) ${splashes:-0}" | awk "{ print \$1 - \$2 }")" >"$3.after"
                         break
                     fi
                     kill -0 $pid 2>/dev/null || break
                     sleep 0.01
                 done
                 kill $pid 2>/dev/null; wait $pid 2>/dev/null' _ "$program" "$data" "$output" "$home" >/dev/null 2>&1
    local first loaded after
    first=$(grep -o "startup: first frame [0-9.]*" "$output" | grep -o "[0-9.]*$")
    loaded=$(grep -o "startup: loading done [0-9.]*" "$output" | grep -o "[0-9.]*$")
    after=$(grep -o "splashes-to-loaded [0-9.]*" "$output.after" 2>/dev/null | grep -o "[0-9.]*$")
    rm -f "$output" "$output.after"
    [ -n "$first" ] && [ -n "$loaded" ] && [ -n "$after" ] && echo "$first $loaded $after"
}

# The timed start of a program: a fresh user folder, one start to fill it, one timed.
timed_start() {
    local home times
    home=$(mktemp -d)
    start_once "$1" "$2" "$home" >/dev/null
    times=$(start_once "$1" "$2" "$home")
    rm -rf "$home"
    echo "$times"
}

median() { printf "%s\n" "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
refFirst=() refLoaded=() refAfter=() first=() loaded=() after=()
for round in $(seq 1 "$rounds"); do
    a=$(timed_start "$reference" "$referenceData")
    b=$(timed_start "$program" "$data")
    if [ -z "$a" ] || [ -z "$b" ]; then
        echo "startup_compare: round $round failed"
        continue
    fi
    read -r fa la sa <<<"$a"
    read -r fb lb sb <<<"$b"
    refFirst+=("$fa") refLoaded+=("$la") refAfter+=("$sa") first+=("$fb") loaded+=("$lb") after+=("$sb")
    echo "startup_compare: round $round: reference first frame $fa s, loaded $la s ($sa s after the splashes); measured first frame $fb s, loaded $lb s ($sb s after the splashes); load average $(cut -d' ' -f1 /proc/loadavg)"
done
[ "${#first[@]}" -gt 0 ] || exit 1
mf=$(median "${first[@]}") ml=$(median "${loaded[@]}") ma=$(median "${after[@]}")
rf=$(median "${refFirst[@]}") rl=$(median "${refLoaded[@]}") ra=$(median "${refAfter[@]}")
awk -v mf="$mf" -v ml="$ml" -v ma="$ma" -v rf="$rf" -v rl="$rl" -v ra="$ra" -v n="${#first[@]}" 'BEGIN {
    printf "startup_compare: medians of %d rounds: first frame %.3f s against %.3f s (ratio %.2f), end of loading %.3f s against %.3f s (ratio %.2f), loading after the splashes %.3f s against %.3f s (ratio %.2f)\n",
        n, mf, rf, mf / rf, ml, rl, ml / rl, ma, ra, ma / ra }'
