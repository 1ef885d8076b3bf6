#!/usr/bin/env bash
# The idle tank of the real program at its frame cap: starts the program on the demo data under a
# display, clicks through the load screen to the tank, then lets it stand for the given seconds
# (20 unless told) and prints its CPU time over them (all its threads, the rasteriser's too) beside
# one core, and its frame rate beside the cap the start script set. With "level" after the seconds,
# the hidden-object level stands instead: the tank's round menu button, then the showcase menu's
# hidden-object button (the data must hold the scenarios' showcase: tests/app/showcase/showcase.cmake,
# as bench/level_idle_compare.sh puts it into its copies), then the first level with its tutorial's
# welcome standing.
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" bench/tank_idle_cpu.sh build/release/src/Brinemoor [data] [s] [tank|level]
set -u
program=$1
root=$(cd "$(dirname "$0")/.." && pwd)
data=${2:-$root/data}
seconds=${3:-20}
screen=${4:-tank}
work=$(mktemp -d)
export XDG_DATA_HOME=$work XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
DRIVER_NAME=tank_idle_cpu
LOG="$work/Quorvel Entertainment/Brinemoor/log.htm"
. "$root/tests/support/window-driver.sh"

# A first start asks the new player for a name before the tank shows: the bench answers it. Older
# programs log "Demo: the tank screen shows" when a named player's tank shows without the question.
name_the_new_player() {
    for _ in $(seq 1 600); do
        [ "$(log_count "Tank screen: regime Tank shows")" -gt 0 ] && return 0
        if [ "$(log_count "Popup group: NewPlayerNamePopup in place")" -gt 0 ]; then
            xdotool type --delay 50 Bench
            key Return
            return 0
        fi
        sleep 0.1
    done
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# The main thread's ticks (the game's own work and the driver's work on it: vertices, state,
# binning); the rest of the process is the rasteriser's threads (pixels) and the sound.
main_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/task/$pid/stat"; }

start_game "$program" "$data"
wait_for "Brinemoor demo data loaded" 180
# The frames counted in the log run from here (the end of the loading) to the quit.
loaded=$(date +%s.%N)
# The load screen takes its click once it has waited half a second of its own frames after the
# loading, which nothing outside the game shows: the bench gives it 2.5 s (the tests ask the load
# screen itself, in scenarios, which a bench at the real frame cap cannot run).
sleep 2.5
click 512 384
name_the_new_player
wait_for "Load screen removed: the first screen shows" 60
# The frame rate cap's line: "Frame rate capped at", or "Demo: frame rate capped at" in older programs.
wait_for "rate capped at" 30
cap=$(grep -o "rate capped at [0-9]*" "$LOG" | head -n 1 | grep -o "[0-9]*$")
# The tank shows once the player has a name: the game logs its regime then, older programs and
# today's alike ("Tank screen: regime Tank shows"). The fish swim in; then the tank stands.
wait_for "Tank screen: regime Tank shows" 60
# The fish swimming in are not the idle tank: the measure starts 3 s later.
sleep 3
if [ "$screen" = level ]; then
    # The round menu button (window 976, 48), then the showcase menu's hidden-object button (752, 468).
    click 976 720
    sleep 1.5
    click 752 300
    wait_for "ISpy: the hidden-object screen opens" 60
    wait_for "ISpy tutorial: step 0 shown" 60
    sleep 3
fi
hz=$(getconf CLK_TCK)
start=$(date +%s.%N)
ticks0=$(cpu_ticks)
main0=$(main_ticks)
# The span measured.
sleep "$seconds"
ticks1=$(cpu_ticks)
main1=$(main_ticks)
end=$(date +%s.%N)
quit_game
quit=$(date +%s.%N)
frames=$(grep -o "Frame times after loading: [0-9]* frames" "$LOG" | grep -o "[0-9]* frames" | grep -o "[0-9]*")
load=$(cut -d' ' -f1 /proc/loadavg)
awk -v t0="$ticks0" -v t1="$ticks1" -v m0="$main0" -v m1="$main1" -v hz="$hz" -v s="$start" -v e="$end" -v cap="$cap" -v load="$load" \
    -v procs="$(nproc)" -v screen="$screen" -v frames="$frames" -v loaded="$loaded" -v quit="$quit" 'BEGIN {
    cpu = (t1 - t0) / hz; wall = e - s;
    printf "tank_idle_cpu: idle %s at the cap of %d fps for %.1f s: CPU time %.2f s = %.2f cores (ratio to 1 core: %.2f); load average %s on %d processors\n",
        screen, cap, wall, cpu, cpu / wall, cpu / wall, load, procs;
    printf "tank_idle_cpu: of it the main thread %.2f cores, the other threads (the rasteriser) %.2f cores\n",
        (m1 - m0) / hz / wall, (cpu - (m1 - m0) / hz) / wall;
    printf "tank_idle_cpu: %d frames from the end of the loading to the quit in %.1f s: %.1f fps (ratio to the cap: %.2f)\n",
        frames, quit - loaded, frames / (quit - loaded), frames / (quit - loaded) / cap }'
echo "tank_idle_cpu: $(grep -o "Frame times after loading: [^<]*" "$LOG")"
echo "tank_idle_cpu: $(grep -o "Frames drawn in parts: [0-9]*" "$LOG")"
rm -rf "$work"
