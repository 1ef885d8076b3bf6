#!/usr/bin/env bash
# The include check (tests/frame/library-includes.sh) on small source trees made here, one case a
# tree: a clean tree passes; an include from a library it does not link, a library linking one
# listed after it and a library missing from the order each fail with their line; without
# folders named, the engine's libraries are checked too.
# Argument: the check's script.
set -u
check=$1
failed=0
root=$(mktemp -d "${TMPDIR:-/tmp}/library-includes.XXXXXX")
trap 'rm -rf "$root"' EXIT

# make_tree <folder> <library order> then "<folder>:<name>:<deps>:<include>" a library each.
make_tree() {
    local tree=$1 order=$2
    shift 2
    mkdir -p "$tree"
    printf 'set(BRINEMOOR_LIBRARY_FOLDERS\n    %s)\n' "$order" >"$tree/CMakeLists.txt"
    local spec folder name deps include
    for spec in "$@"; do
        IFS=: read -r folder name deps include <<<"$spec"
        mkdir -p "$tree/$folder"
        echo "brinemoor_library($name DEPS $deps)" >"$tree/$folder/CMakeLists.txt"
        {
            echo "#include \"$folder/Own.h\""
            [ -n "$include" ] && echo "#include \"$include\""
        } >"$tree/$folder/Own.cpp"
        : >"$tree/$folder/Own.h"
    done
}

# expect <case> <exit code> <text the output holds, or ""> [<folders checked>...]; every
# library unless folders are named.
expect() {
    local name=$1 code=$2 text=$3 output status
    shift 3
    output=$(bash "$check" "$root/$name" "$@" 2>&1)
    status=$?
    if [ "$status" -ne "$code" ] || { [ -n "$text" ] && [[ $output != *"$text"* ]]; }; then
        echo "case $name: exit $status (expected $code), output: $output"
        failed=1
    fi
}

make_tree "$root/clean" "Core game/data game/screen app" \
    "Core:Core::" "game/data:game_data:Core:Core/Own.h" "game/screen:game_screen:game_data Core:game/data/Own.h" \
    "app:app:game_screen game_data Core:game/screen/Own.h"
expect clean 0 ""
expect clean 0 "" game app

make_tree "$root/upward" "Core game/data game/screen app" \
    "Core:Core::" "game/data:game_data:Core:game/screen/Own.h" "game/screen:game_screen:game_data Core:" \
    "app:app:game_screen game_data Core:"
expect upward 1 'game/data/Own.cpp includes "game/screen/Own.h" of game_screen, which game_data does not link' game app

make_tree "$root/order" "Core game/data app game/screen" \
    "Core:Core::" "game/data:game_data:Core:" "game/screen:game_screen:game_data Core:" \
    "app:app:game_screen game_data Core:game/screen/Own.h"
expect order 1 "app links game_screen, which comes after it in the library order" game app

make_tree "$root/unlisted" "Core game/data" \
    "Core:Core::" "game/data:game_data:Core:" "app:app:game_data Core:"
expect unlisted 1 "app: library app is not in the library order" game app

# An engine library that includes a header of a library above it.
make_tree "$root/engine" "Core render audio resources game/data app" \
    "Core:Core::" "render:render:Core:" "audio:audio:render Core:" "resources:resources:render Core:audio/Own.h" \
    "game/data:game_data:resources audio render Core:" "app:app:game_data resources audio render Core:"
expect engine 1 'resources/Own.cpp includes "audio/Own.h" of audio, which resources does not link'
expect engine 0 "" game app

exit $failed
