#!/usr/bin/env bash
# The splash screens and the load screen of the real program: starts it on the demo data under a
# display and prints the CPU it uses (all its threads, the rasteriser's too) from its window's
# appearance to the end of the loading, and while the load screen then waits for its click (5 s),
# each beside one core.
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" bench/splash_cpu.sh build/release/src/Brinemoor [data]
set -u
program=$1
root=$(cd "$(dirname "$0")/.." && pwd)
data=${2:-$root/data}
work=$(mktemp -d)
export XDG_DATA_HOME=$work XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
DRIVER_NAME=splash_cpu
LOG="$work/Quorvel Entertainment/Brinemoor/log.htm"
. "$root/tests/support/window-driver.sh"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
start_game "$program" "$data"
t0=$(date +%s.%N)
c0=$(cpu_ticks)
wait_for "Brinemoor demo data loaded" 180
t1=$(date +%s.%N)
c1=$(cpu_ticks)
# The span measured: five seconds of the load screen waiting (a bench's measure of time, not a
# wait for the game).
sleep 5
t2=$(date +%s.%N)
c2=$(cpu_ticks)
quit_game
awk -v t0="$t0" -v t1="$t1" -v t2="$t2" -v c0="$c0" -v c1="$c1" -v c2="$c2" -v hz="$hz" 'BEGIN {
    printf "splash_cpu: splashes and loading for %.1f s: %.2f cores (ratio to 1 core: %.2f)\n",
        t1 - t0, (c1 - c0) / hz / (t1 - t0), (c1 - c0) / hz / (t1 - t0);
    printf "splash_cpu: the load screen waiting for its click for %.1f s: %.2f cores (ratio to 1 core: %.2f)\n",
        t2 - t1, (c2 - c1) / hz / (t2 - t1), (c2 - c1) / hz / (t2 - t1) }'
rm -rf "$work"
