#!/usr/bin/env bash
# scripts/setup-deps while another package manager holds the package locks for a moment: it must
# wait and install, not fail at once. apt-get, dpkg-query and sudo are stand-ins that keep the
# locks as files: "dpkg-lock" (apt-get waits for it only when told to with DPkg::Lock::Timeout) and
# "lists-lock" (apt-get update never waits for it).
set -u
setup_deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "unknown ok not-installed"
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
state=$FAKE_APT_STATE
timeout=0
for word in "$@"; do
    case $word in DPkg::Lock::Timeout=*) timeout=${word#DPkg::Lock::Timeout=} ;; esac
done
case " $* " in *" update "*) command=update ;; *" install "*) command=install ;; *) command=other ;; esac
if [ "$command" = update ] && [ -e "$state/lists-lock" ]; then
    touch "$state/held-up"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
# As apt-get does, for up to the timeout's seconds.
while [ -e "$state/dpkg-lock" ]; do
    touch "$state/held-up"
    if [ "$SECONDS" -ge "$timeout" ]; then
        echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
        echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
        exit 100
    fi
    sleep 0.1
done
if [ "$command" = install ] && [ -e "$state/stale-lists" ]; then
    echo "E: Unable to locate package xdotool" >&2
    exit 100
fi
[ "$command" = update ] && rm -f "$state/stale-lists"
echo "$command" >>"$state/calls"
STUB
chmod +x "$work/bin"/*

failures=0
# case name, the lock held until an apt-get met it (the stand-in leaves "held-up"), whether the
# package lists are stale (install fails until an update)
for case in "dpkg lock held:dpkg-lock:no" "list lock held during the update:lists-lock:yes"; do
    IFS=: read -r name lock stale <<<"$case"
    state="$work/$lock"
    mkdir "$state"
    touch "$state/$lock"
    [ "$stale" = yes ] && touch "$state/stale-lists"
    (
        deadline=$((SECONDS + 60))
        until [ -e "$state/held-up" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
        rm -f "$state/$lock"
    ) &
    holder=$!
    if ! PATH="$work/bin:$PATH" FAKE_APT_STATE="$state" BRINEMOOR_APT_LOCK_TIMEOUT=30 bash "$setup_deps" \
        >"$state/out" 2>&1; then
        echo "FAIL ($name): setup-deps gave up while the lock was held"
        cat "$state/out"
        failures=$((failures + 1))
    elif [ ! -e "$state/held-up" ]; then
        echo "FAIL ($name): setup-deps never met the lock"
        cat "$state/out"
        failures=$((failures + 1))
    elif ! tail -n 1 "$state/calls" 2>/dev/null | grep -qx install; then
        echo "FAIL ($name): nothing was installed"
        cat "$state/out"
        failures=$((failures + 1))
    else
        echo "ok ($name)"
    fi
    wait "$holder"
done
exit "$failures"
