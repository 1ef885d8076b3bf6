#!/usr/bin/env bash
# Runs the end-to-end suite several times in a row under `ctest -j` with a CPU hog beside it: one
# busy process per core for the whole length of the runs. A test that fails only when the machine
# is busy fails CI some day, so this is how the window kit's waits and limits are checked.
#
#   tests/support/busy-machine-suite.sh <build folder> [runs (3)] [ctest -j (nproc)]
#
# BRINEMOOR_END_TO_END_PROGRAM in the environment picks the program, as in scripts/test. Each
# run's output is kept as <build>/busy-run-<n>.log; the script exits 1 if any run had a failure.
set -uo pipefail
build=${1:?build folder}
runs=${2:-3}
jobs=${3:-$(nproc)}
cores=$(nproc)

hogs=()
stop_hogs() {
    if [ ${#hogs[@]} -gt 0 ]; then
        kill "${hogs[@]}" 2>/dev/null
        wait "${hogs[@]}" 2>/dev/null
    fi
}
trap stop_hogs EXIT
for _ in $(seq "$cores"); do
    (while :; do :; done) &
    hogs+=($!)
done
echo "CPU hog: ${#hogs[@]} busy processes on $cores cores"

cd "$build" || exit 2
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
status=0
for run in $(seq "$runs"); do
    log="$build/busy-run-$run.log"
    start=$(date +%s)
    if ctest --output-on-failure -j "$jobs" -R 'EndToEnd$' >"$log" 2>&1; then
        result=passed
    else
        result=FAILED
        status=1
    fi
    echo "run $run of $runs: $result in $(( $(date +%s) - start )) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
    grep -E "tests passed|\(Failed\)|\(Timeout\)|Total Test time" "$log"
done
exit $status
