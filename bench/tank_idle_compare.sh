#!/usr/bin/env bash
# The idle tank's CPU of two builds of the program in one interleaved run: tank_idle_cpu.sh on the
# reference program, then on the measured one, round after round, so that a busy machine slows both
# alike; prints each round and the median of the rounds' ratios (measured / reference) of the CPU
# and of the frame rate, and of the CPU a frame (cores / frame rate: on a machine too busy for the
# reference to hold the cap, the fair figure), and of the median frame's time as the program's log
# gives it (update, draw and present, without the cap's sleep: below the cap, the frame rate's
# inverse without the start's frames in it). Each run has a display of its own (xvfb-run -a) and
# its own save and settings folders; give each program a copy of its data (a start writes there).
# With "level" last, the hidden-object level stands instead of the tank (tank_idle_cpu.sh's level).
# Usage: bench/tank_idle_compare.sh REFERENCE_PROGRAM REFERENCE_DATA PROGRAM DATA [rounds (3)] [seconds (20)] [tank|level]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
reference=$1 referenceData=$2 program=$3 data=$4 rounds=${5:-3} seconds=${6:-20} screen=${7:-tank}
cores() { grep -o "= [0-9.]* cores" | grep -o "[0-9.]*" | head -n 1; }
fps() { grep -o "s: [0-9.]* fps" | grep -o "[0-9.]*" | tail -n 1; }
medianFrame() { grep -o "median [0-9.]* ms" | grep -o "[0-9.]*" | head -n 1; }
ratios=() fpsRatios=() frameRatios=() medianRatios=()
for round in $(seq 1 "$rounds"); do
    a=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$root/bench/tank_idle_cpu.sh" "$reference" "$referenceData" "$seconds" "$screen" 2>/dev/null)
    b=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$root/bench/tank_idle_cpu.sh" "$program" "$data" "$seconds" "$screen" 2>/dev/null)
    ca=$(echo "$a" | cores) cb=$(echo "$b" | cores) fa=$(echo "$a" | fps) fb=$(echo "$b" | fps)
    if [ -z "$ca" ] || [ -z "$cb" ]; then
        echo "tank_idle_compare: round $round failed"
        continue
    fi
    r=$(awk -v a="$ca" -v b="$cb" 'BEGIN { printf "%.3f", b / a }')
    fr=$(awk -v a="$fa" -v b="$fb" 'BEGIN { printf "%.3f", b / a }')
    pr=$(awk -v a="$ca" -v b="$cb" -v fa="$fa" -v fb="$fb" 'BEGIN { printf "%.3f", (b / fb) / (a / fa) }')
    ma=$(echo "$a" | medianFrame) mb=$(echo "$b" | medianFrame)
    mr=$(awk -v a="${ma:-0}" -v b="${mb:-0}" 'BEGIN { printf "%.3f", (a > 0 ? b / a : 0) }')
    ratios+=("$r") fpsRatios+=("$fr") frameRatios+=("$pr") medianRatios+=("$mr")
    echo "tank_idle_compare: round $round: reference $ca cores at $fa fps (median frame $ma ms), measured $cb cores at $fb fps (median frame $mb ms): ratio $r (frame rate $fr, CPU a frame $pr, median frame $mr)"
done
median() { printf "%s\n" "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
[ "${#ratios[@]}" -gt 0 ] && echo "tank_idle_compare: median of ${#ratios[@]} rounds: CPU ratio $(median "${ratios[@]}") (measured / reference), frame rate ratio $(median "${fpsRatios[@]}"), CPU a frame ratio $(median "${frameRatios[@]}"), median frame ratio $(median "${medianRatios[@]}")"
