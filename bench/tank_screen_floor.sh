#!/usr/bin/env bash
# The tank screen as players see it, beside its floor: the game stands on the demo tank at
# its frame cap, first with its panels shown, then (after the 20 s the screen waits before it hides
# them) without; in each phase its CPU a frame is measured and one frame's draws are recorded by
# the device (BRINEMOOR_FRAME_RECORD, one frame a SIGUSR1: the tests' program BrinemoorTest has the
# recorder, the player's Brinemoor not), and tank_floor replays that frame on bare GL. Prints each phase's CPU a frame beside the floor's (all threads, and the main thread's)
# and their ratio.
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" bench/tank_screen_floor.sh build/release/src/BrinemoorTest \
#            build/<type>/bench/tank_floor [data] [seconds a phase (6)]
set -u
program=$1 floor=$2
root=$(cd "$(dirname "$0")/.." && pwd)
data=${3:-$root/data}
seconds=${4:-6}
work=$(mktemp -d)
export XDG_DATA_HOME=$work XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1 BRINEMOOR_FRAME_RECORD=$work/frame.txt
DRIVER_NAME=tank_screen_floor
LOG="$work/Quorvel Entertainment/Brinemoor/log.htm"
. "$root/tests/support/window-driver.sh"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
main_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/task/$pid/stat"; }
hz=$(getconf CLK_TCK)

# One phase: the cores (all threads, the main thread's) over the given seconds, then a recorded
# frame kept as the named file.
phase() {
    local name=$1 ticks0 main0 start ticks1 main1 end recorded
    start=$(date +%s.%N) ticks0=$(cpu_ticks) main0=$(main_ticks)
    # The span measured.
    sleep "$seconds"
    ticks1=$(cpu_ticks) main1=$(main_ticks) end=$(date +%s.%N)
    recorded=$(log_count "Frame recorded:")
    kill -USR1 "$pid"
    for _ in $(seq 1 100); do
        [ "$(log_count "Frame recorded:")" -gt "$recorded" ] && break
        sleep 0.1
    done
    [ "$(log_count "Frame recorded:")" -gt "$recorded" ] || fail "no frame recorded for $name"
    mv "$work/frame.txt" "$work/$name.txt"
    awk -v t0="$ticks0" -v t1="$ticks1" -v m0="$main0" -v m1="$main1" -v hz="$hz" -v s="$start" -v e="$end" \
        'BEGIN { printf "%.4f %.4f\n", (t1 - t0) / hz / (e - s), (m1 - m0) / hz / (e - s) }' > "$work/$name.cores"
}

start_game "$program" "$data"
wait_for "Brinemoor demo data loaded" 180
loaded=$(date +%s.%N)
# The load screen takes its click once it has waited half a second of its own frames after the
# loading, which nothing outside the game shows: the bench gives it 2.5 s (the tests ask the load
# screen itself, in scenarios, which a bench at the real frame cap cannot run).
sleep 2.5
click 512 384
wait_for "Load screen removed: the first screen shows" 60
wait_for "Frame rate capped at" 30
cap=$(grep -o "Frame rate capped at [0-9]*" "$LOG" | head -n 1 | grep -o "[0-9]*$")
# The fish swim in; the panels stay for 20 s without input from the click. The measure starts
# 2 s after the load screen's end, past the fish's way in.
sleep 2
phase shown
wait_for "Tank screen: the panels hide after idling" 40
# The panels' way out, 2 s, is not the hidden phase.
sleep 2
phase hidden
quit_game
quit=$(date +%s.%N)
frames=$(grep -o "Frame times after loading: [0-9]* frames" "$LOG" | grep -o "[0-9]* frames" | grep -o "[0-9]*")
fps=$(awk -v f="$frames" -v a="$loaded" -v b="$quit" 'BEGIN { printf "%.2f", f / (b - a) }')
echo "tank_screen_floor: the program at the cap of $cap fps ran $fps fps; load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) processors"
for name in shown hidden; do
    read -r cores mainCores < "$work/$name.cores"
    line=$("$floor" "$work/$name.txt" 3 | grep "^tank_floor:")
    [ -n "$line" ] || fail "tank_floor did not replay the $name frame"
    floorCpu=$(echo "$line" | sed -E 's/.*CPU ([0-9.]+) ms.*/\1/')
    floorMain=$(echo "$line" | sed -E 's/.*main thread ([0-9.]+)\).*/\1/')
    awk -v c="$cores" -v m="$mainCores" -v fps="$fps" -v fc="$floorCpu" -v fm="$floorMain" -v name="$name" 'BEGIN {
        cpu = c / fps * 1000; main = m / fps * 1000;
        printf "tank_screen_floor: panels %s: CPU %.2f ms a frame (main thread %.2f, %.2f cores); its floor (the frame on bare GL) CPU %.2f ms (main thread %.2f); ratio to the floor %.2f (main thread %.2f)\n",
            name, cpu, main, c, fc, fm, cpu / fc, main / fm }'
    echo "tank_screen_floor: $name frame: $line"
done
rm -rf "$work"
