#!/usr/bin/env bash
# Every game library includes only its own headers and those of the libraries it links (its
# DEPS): a header included upwards builds by chance of the shared include root and breaks the
# one-way graph of the libraries. Arguments: the source root and the folder of the libraries
# checked (the engine's own libraries are linked in the other direction and not checked here).
set -u
src=$1
checked=$2
declare -A folder_of
declare -A deps_of
while IFS= read -r list; do
    folder=${list#"$src"/}
    folder=${folder%/CMakeLists.txt}
    line=$(tr '\n' ' ' <"$list" | grep -o 'brinemoor_library([^)]*)')
    [ -n "$line" ] || continue
    words=(${line#brinemoor_library(})
    words[-1]=${words[-1]%)}
    name=${words[0]}
    folder_of[$name]=$folder
    deps_of[$name]=" ${words[*]:2} "
done < <(find "$src" -name CMakeLists.txt -mindepth 2)

# The library that owns an include path: the longest library folder it starts with.
owner() {
    local path=$1 best="" best_len=0 name
    for name in "${!folder_of[@]}"; do
        local f=${folder_of[$name]}
        if [[ $path == "$f"/* ]] && [ ${#f} -gt $best_len ]; then
            best=$name
            best_len=${#f}
        fi
    done
    echo "$best"
}

failed=0
for name in "${!folder_of[@]}"; do
    [[ ${folder_of[$name]} == "$checked"/* ]] || continue
    dir=$src/${folder_of[$name]}
    while IFS= read -r hit; do
        file=${hit%%:*}
        included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$hit")
        # A file of a nested library belongs to that library.
        [ "$(owner "${file#"$src"/}")" = "$name" ] || continue
        target=$(owner "$included")
        [ -n "$target" ] && [ "$target" != "$name" ] || continue
        if [[ ${deps_of[$name]} != *" $target "* ]]; then
            echo "$file includes \"$included\" of $target, which $name does not link"
            failed=1
        fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^\s*#include "' "$dir" | sed -E 's/^([^:]+):[0-9]+:/\1:/')
done
exit $failed
