#!/usr/bin/env bash
# The idle hidden-object level's CPU of two builds of the program in one interleaved run, as
# tank_idle_compare.sh measures the tank's: each program gets a copy of its data with the scenarios'
# showcase put in (its menu behind the tank's round menu button leads to the first level), then
# tank_idle_compare.sh runs with "level". The copies go when it ends.
# Usage: bench/level_idle_compare.sh REFERENCE_PROGRAM REFERENCE_DATA PROGRAM DATA [rounds (3)] [seconds (20)]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in reference measured; do
    source=$2
    [ "$side" = measured ] && source=$4
    cp -r "$source" "$work/$side"
    cmake -DDATA_COPY="$work/$side" -P "$root/tests/app/showcase/showcase.cmake" || exit 1
done
"$root/bench/tank_idle_compare.sh" "$1" "$work/reference" "$3" "$work/measured" "${5:-3}" "${6:-20}" level
