#!/usr/bin/env bash
# Runs a program with a folder mounted read-only for it alone, as an installed game's data may be:
# in a mount namespace of its own, the folder bound over itself and remounted read-only. Where
# mount namespaces are not allowed (an unprivileged container), the folder's mode bits stand in
# for the run (they stop every user but root) and are given back after it.
#   mount-read-only.sh <folder> <program> [arguments...]
# Exit code: the program's.
set -u
folder=$1
shift
if unshare -m true 2>/dev/null; then
    # shellcheck disable=SC2016
    exec unshare -m bash -c 'mount --bind "$0" "$0" && mount -o remount,ro,bind "$0" "$0" && exec "$@"' \
        "$folder" "$@"
fi
echo "mount-read-only: no mount namespace here; $folder is made read-only by its mode bits" >&2
chmod -R a-w "$folder"
"$@"
code=$?
chmod -R u+w "$folder"
exit "$code"
