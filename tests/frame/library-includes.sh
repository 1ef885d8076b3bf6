#!/usr/bin/env bash
# Every game library includes only its own headers and those of the libraries it links (its
# DEPS): a header included upwards builds by chance of the shared include root and breaks the
# one-way graph of the libraries. And every library links only libraries listed before it in
# the library order of the source root's CMakeLists.txt (BRINEMOOR_LIBRARY_FOLDERS), so the graph
# has no cycle and the program's start (app) stays on top. Arguments: the source root, then the
# folders of the libraries checked; without folders every library is checked.
set -u
src=$1
shift
checked_folders=("$@")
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

# The library order: each folder's place in BRINEMOOR_LIBRARY_FOLDERS.
declare -A rank_of
order=$(tr '\n' ' ' <"$src/CMakeLists.txt" | grep -o 'set(BRINEMOOR_LIBRARY_FOLDERS[^)]*)' | head -1)
order=${order#set(BRINEMOOR_LIBRARY_FOLDERS}
order=${order%)}
rank=0
for folder in $order; do
    rank_of[$folder]=$rank
    rank=$((rank + 1))
done
if [ "$rank" -eq 0 ]; then
    echo "$src/CMakeLists.txt: no BRINEMOOR_LIBRARY_FOLDERS list"
    exit 1
fi

is_checked() {
    local folder=$1 c
    [ ${#checked_folders[@]} -eq 0 ] && return 0
    for c in "${checked_folders[@]}"; do
        [[ $folder == "$c" || $folder == "$c"/* ]] && return 0
    done
    return 1
}

failed=0
for name in "${!folder_of[@]}"; do
    is_checked "${folder_of[$name]}" || continue
    own_rank=${rank_of[${folder_of[$name]}]:-}
    if [ -z "$own_rank" ]; then
        echo "${folder_of[$name]}: library $name is not in the library order"
        failed=1
        continue
    fi
    for dep in ${deps_of[$name]}; do
        [ -n "${folder_of[$dep]:-}" ] || continue
        dep_rank=${rank_of[${folder_of[$dep]}]:-}
        if [ -n "$dep_rank" ] && [ "$dep_rank" -ge "$own_rank" ]; then
            echo "$name links $dep, which comes after it in the library order"
            failed=1
        fi
    done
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
