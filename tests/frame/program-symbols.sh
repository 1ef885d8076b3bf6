#!/usr/bin/env bash
# The player's program holds none of the tests' and benches' machinery: no symbol of the scenario
# kit (its runner, state queries, access to the screens, pictures and program hooks), of the draw
# recorder, or of the deterministic mode's words and process hooks (a time() of its own, the restart
# without address randomisation). Those live in tests/harness/ and bench/recorder/, linked into the tests'
# program only.
# Usage: program-symbols.sh <player's program> [<tests' program>]. With the tests' program, each
# kind of symbol looked for must be found there: a check that finds nothing anywhere proves nothing.
set -euo pipefail
program=$1
tests_program=${2:-}
# One pattern a kind, as nm -C names them.
kinds=(
    'scenario kit|Scenario'
    'draw recorder|Bench::|DrawRecorder|DrawRecord'
    'frame record|FrameRecordHooks'
    'address restart|RestartWithFixedAddresses'
    'deterministic words|ReadDeterministicMode|IsDeterministicOption'
)
symbols() {
    nm -C "$1" 2>/dev/null || { echo "program-symbols: nm cannot read $1" >&2; exit 1; }
}
# A definition of time() of the program's own (the C library's is undefined there: "U time").
own_time() {
    nm "$1" | grep -E '^[0-9a-f]+ [TtWw] time$' || true
}

status=0
player=$(symbols "$program")
for kind in "${kinds[@]}"; do
    name=${kind%%|*} pattern=${kind#*|}
    found=$(grep -E -- "$pattern" <<<"$player" || true)
    if [ -n "$found" ]; then
        echo "$program holds $(wc -l <<<"$found") symbol(s) of the $name, for example:"
        head -n 5 <<<"$found"
        status=1
    fi
done
if [ -n "$(own_time "$program")" ]; then
    echo "$program defines its own time(): the deterministic clock's hook"
    status=1
fi

if [ -n "$tests_program" ]; then
    tested=$(symbols "$tests_program")
    for kind in "${kinds[@]}"; do
        name=${kind%%|*} pattern=${kind#*|}
        if ! grep -q -E -- "$pattern" <<<"$tested"; then
            echo "the check finds no symbol of the $name in $tests_program either: its pattern ($pattern) is stale"
            status=1
        fi
    done
    if [ -z "$(own_time "$tests_program")" ]; then
        echo "the check finds no time() of its own in $tests_program either"
        status=1
    fi
fi
[ $status -eq 0 ] && echo "$program holds no test or bench machinery"
exit $status
