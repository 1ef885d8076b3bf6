#!/usr/bin/env bash
# A chain of random kills (SIGKILL) of the game during play and inside its save at exit, each
# followed by checks: the save on disk is whole XML that the game loads without a word of damage,
# and once the next start has begun no temporary file is left in the user folder. Before the
# chain, one kill right after a level's payment: the save keeps the payment. After it, a played
# profile on a user folder of its own (the new player Marina with a bought fish, played by the
# scenario kill-chain/play.lua) is killed twice while its game runs the scenario
# kill-chain/play-on.lua: once at a random moment of play while input is given, once early (3 to
# 15 seconds after the start, in the splashes or the preload on most machines). Each start after
# such a kill (the scenario kill-chain/after-kill.lua) reaches Marina's tank, takes a screenshot
# of it into the work folder and ends cleanly, its log without an ERROR line, missing or doubled
# data or a Lua error, and leaves a whole save. Last, the new player Rina (developer keys on) is
# killed at her rank-up's save while experience stars lie in her tank (kill-chain/rank-up.lua);
# her next start (kill-chain/after-rank-up.lua) finds her coins and every star's experience.
# Run it on a display (xvfb-run -a ...). Arguments: program, data folder, work folder (the data
# home; emptied first), number of kills (100 unless given), seed (random unless given).
# Exit code: 0 when every kill left a whole save, 1 otherwise.
set -u
program=$1
# Absolute: the payment's data folder links to its entries.
data=$(cd "$2" && pwd)
work=$3
kills=${4:-100}
seed=${5:-$(( $(date +%s) % 32768 ))}
RANDOM=$seed
echo "kill-chain: $kills kills, seed $seed"
rm -rf "$work"
mkdir -p "$work"
export XDG_DATA_HOME="$work" BRINEMOOR_MESSAGE_BOXES=log
user="$work/Quorvel Entertainment/Brinemoor"
save="$user/GameInfo.xml"
log="$user/log.htm"
failures=0
in_save=0
in_play=0
temporaries=0
left=""

bad() {
    echo "kill-chain: kill $1: $2" >&2
    failures=$((failures + 1))
}

count_log() {
    local n
    n=$(grep -oF -- "$1" "$log" 2>/dev/null | wc -l)
    echo "${n:-0}"
}

# Waits up to the given tenths of a second for a text that the running game writes into the log
# (the log keeps the lines of the runs before: the text must come once more than at the start).
wait_log() {
    for _ in $(seq 1 "$2"); do
        [ "$(count_log "$1")" -gt "${before[$1]:-0}" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

declare -A before
# Starts the game. The settings may ask for a fresh log at each start, or not: the log's counts of
# the awaited texts are taken first, from the log as the start finds it.
start() {
    if [ "$(grep -o 'clearLog="[a-z]*"' "$data/Settings.xml")" = 'clearLog="true"' ]; then
        rm -f "$log"
    fi
    before["Game state loaded"]=$(count_log "Game state loaded")
    before["Brinemoor demo data loaded"]=$(count_log "Brinemoor demo data loaded")
    "$program" "${1:-$data}" >"$work/run.out" 2>&1 &
    pid=$!
}

# The active player's money in the save on disk (the save holds one player here), or nothing.
saved_money() {
    grep -o 'name="Money" type="int" value="[0-9]*"' "$save" 2>/dev/null | head -n 1 | sed 's/.*value="\([0-9]*\)"/\1/'
}

# Waits up to the given tenths of a second for the save on disk to hold at least that money.
wait_saved_money() {
    local money
    for _ in $(seq 1 "$2"); do
        money=$(saved_money)
        [ -n "$money" ] && [ "$money" -ge "$1" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The checks after a kill and at the next start.
check_after() {
    local n=$1
    left=$(ls "$user" 2>/dev/null | grep '\.tmp-' | tr '\n' ' ')
    if [ -n "$left" ]; then
        temporaries=$((temporaries + $(echo $left | wc -w)))
        echo "kill-chain: kill $n left $left"
    fi
    if [ -f "$save" ] && ! xmllint --noout "$save" 2>/dev/null; then
        bad "$n" "the save is not whole XML"
        cp "$save" "$work/damaged-$n.xml"
    fi
}

# The temporary files a kill left must be gone once the next start has begun (that start may be
# writing a temporary file of its own by then, under another name).
check_next_start() {
    local n=$1 name
    for name in $left; do
        if [ -e "$user/$name" ]; then
            bad "$n" "the temporary file $name is still there after the next start"
        fi
    done
    if grep -qE "is damaged|holds what the game cannot use|Message box" "$log"; then
        bad "$n" "the next start found the save damaged"
    fi
}

# A first run that makes the save.
start
wait_log "Brinemoor demo data loaded" 1200 || bad 0 "the first start never loaded"
window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait "$pid"

# A kill right after a level's payment. A data folder beside the real one (its entries linked)
# whose key map closes a level's statistics screen as the player does, with a reward of 777 coins
# due (key Q): the way back to the tank, the coins falling into it and the save that keeps them
# are the game's own. The kill comes as soon as the save on disk holds the payment.
paid=777
paydata="$work/data"
mkdir -p "$paydata"
for entry in "$data"/*; do
    ln -s "$entry" "$paydata/$(basename "$entry")"
done
rm -f "$paydata/KeyMap.xml"
cat >"$paydata/KeyMap.xml" <<EOF
<?xml version="1.0"?>
<Keys>
    <Key key="Q" script="gameInfo:setLocalInt('ISpyRewardDue', $paid); local close = Message('FromGameToTank'); close:getVariables():setString('ExitToTankType', 'stat'); GUI:getLayer('ISpyLayer'):getWidget('ISpyWidget'):AcceptMessage(close)"/>
</Keys>
EOF
# The first save may hold no player yet (the window closed before the name question was
# answered): the payment then counts from nothing.
money0=$(saved_money)
if [ -z "$money0" ]; then
    echo "kill-chain: kill 0: the first save holds no player's money yet"
    money0=0
fi
start "$paydata"
wait_log "Brinemoor demo data loaded" 1200 || bad 0 "the payment's start never loaded"
window=$(xdotool search --all --pid "$pid" --name '^Brinemoor$' 2>/dev/null | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers q
if wait_saved_money "$((money0 + paid))" 600; then
    kill -9 "$pid" 2>/dev/null
    echo "kill-chain: killed as the save held the payment of $paid coins"
else
    bad 0 "no save held the level's payment of $paid coins (money $(saved_money), before $money0)"
    kill -9 "$pid" 2>/dev/null
fi
wait "$pid" 2>/dev/null
check_after 0
start
wait_log "Brinemoor demo data loaded" 1200 || bad 0 "the start after the payment's kill never loaded"
check_next_start 0
window=$(xdotool search --all --pid "$pid" --name '^Brinemoor$' 2>/dev/null | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait "$pid"
money=$(saved_money)
if [ -z "$money" ] || [ "$money" -lt "$((money0 + paid))" ]; then
    bad 0 "after the kill and a start the save holds ${money:-no} coins, not the $money0 + $paid paid"
else
    echo "kill-chain: the payment is kept: $money0 coins before, $money after the kill and a start"
fi

for n in $(seq 1 "$kills"); do
    start
    if ! wait_log "Game state loaded" 600; then
        bad "$n" "the start never loaded the save"
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        continue
    fi
    [ "$n" -gt 1 ] && check_next_start "$((n - 1))"
    if [ $((RANDOM % 2)) -eq 0 ]; then
        # During play: a moment up to eight seconds after the save was loaded. The moment is the
        # chain's own random draw (seeded), not a wait for the game: the kill may come anywhere
        # in what the game does then, and each kill's checks hold wherever it came.
        sleep "$((RANDOM % 80 / 10)).$((RANDOM % 10))"
        in_play=$((in_play + 1))
        what="during play"
    else
        # Inside the save at exit: Alt+F4, then the kill a random number of milliseconds later.
        wait_log "Brinemoor demo data loaded" 1200
        window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)
        xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key --clearmodifiers alt+F4
        delay=$((RANDOM % 300))
        # The kill's moment inside the save at exit: a random draw as above.
        sleep "0.$(printf '%03d' "$delay")"
        in_save=$((in_save + 1))
        what="${delay} ms after Alt+F4"
    fi
    if kill -9 "$pid" 2>/dev/null; then
        echo "kill-chain: kill $n $what"
    else
        echo "kill-chain: kill $n $what: the game had ended already"
    fi
    wait "$pid" 2>/dev/null
    check_after "$n"
done

# The start after the last kill.
start
wait_log "Brinemoor demo data loaded" 1200 || bad "$kills" "the last start never loaded"
check_next_start "$kills"
window=$(xdotool search --name '^Brinemoor$' 2>/dev/null | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait "$pid"
xmllint --noout "$save" || bad "$kills" "the last save is not whole XML"
if ls "$user" | grep -q '\.tmp-'; then
    bad "$kills" "temporary files after the last game ended: $(ls "$user" | grep '\.tmp-' | tr '\n' ' ')"
fi

# The played profile: its own user folder, the game run by scenarios (the runner's kit beside
# them, their output in the work folder).
tests=$(cd "$(dirname "$0")/../.." && pwd)
scenarios="$tests/game/data/kill-chain"
export XDG_DATA_HOME="$work/played" BRINEMOOR_KILL_CHAIN_SEED=$seed
user="$work/played/Quorvel Entertainment/Brinemoor"
save="$user/GameInfo.xml"
log="$user/log.htm"
left=""

# Starts the game on a scenario of kill-chain/ with its output in the folder of that name.
start_scenario() {
    local name=$1 output=$2 frames=$3
    mkdir -p "$output"
    [ "$(grep -o 'clearLog="[a-z]*"' "$data/Settings.xml")" = 'clearLog="true"' ] && rm -f "$log"
    "$program" "-scenario=$scenarios/$name.lua" "-scenario-kit=$tests/app/scenario-kit.lua" \
        "-scenario-output=$output" "-scenario-frames=$frames" "$data" >"$output/output.txt" 2>"$output/errors.txt" &
    pid=$!
}

# A scenario's verdict, its lines and, when it failed, its errors.
scenario_ended() {
    local n=$1 what=$2 output=$3 code=$4
    grep '^scenario: ' "$output/output.txt" "$output/errors.txt" 2>/dev/null | sed "s|^[^:]*:|kill-chain: $what: |"
    if [ "$code" -ne 0 ]; then
        bad "$n" "$what ended with $code (its output in $output)"
        tail -n 20 "$output/errors.txt" >&2
        return 1
    fi
}

# The start after a kill of the played profile: Marina's tank reached, shot and quit; a clean log,
# a whole save.
after_kill() {
    local n=$1 output="$work/after-kill-$1" code kind
    start_scenario after-kill "$output" 10000
    wait "$pid"
    code=$?
    check_next_start "$n"
    scenario_ended "$n" "the start after kill $n" "$output" "$code" || return
    [ -f "$output/after-kill.png" ] || bad "$n" "the start after the kill took no screenshot of the tank"
    grep -qF "Application shutdown!" "$log" || bad "$n" "the start after the kill did not shut down cleanly"
    if grep -qE "(color='Red'|background-color:Red')>" "$log"; then
        bad "$n" "the start after the kill logged ERROR lines: $(grep -oE "(color='Red'|background-color:Red')>[^<]*" "$log" | tr '\n' ' ')"
    fi
    for kind in "not found" "no text" "is not in the popup file" "already loaded" "no fish species" "Lua error"; do
        if grep -qF -- "$kind" "$log"; then
            bad "$n" "the start after the kill names missing or doubled data (\"$kind\"): $(grep -F -- "$kind" "$log" | head -n 3)"
        fi
    done
    cp "$log" "$output/log.htm"
    xmllint --noout "$save" 2>/dev/null || bad "$n" "the save after the start after the kill is not whole XML"
}

# A played profile is killed while its game runs play-on.lua: at a moment of play (the given
# tenths of a second after its input began), or early (given as "early" and the tenths of a second
# after the start).
kill_played() {
    local n=$1 when=$2 tenths=$3 output="$work/played-kill-$1" what
    start_scenario play-on "$output" 1000000
    if [ "$when" = early ]; then
        what="early, $((tenths / 10)).$((tenths % 10)) s after the start"
    else
        # The scenario says "playing" once its input over Marina's tank has begun.
        for _ in $(seq 1 1200); do
            grep -q 'playing$' "$output/output.txt" 2>/dev/null && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        grep -q 'playing$' "$output/output.txt" 2>/dev/null || bad "$n" "the played profile's game never began its input"
        what="during play, $((tenths / 10)).$((tenths % 10)) s into the input"
    fi
    # The kill's moment: a random draw (seeded) from the start or from the input's beginning, as
    # above; nothing of the game is awaited here.
    sleep "$((tenths / 10)).$((tenths % 10))"
    if kill -9 "$pid" 2>/dev/null; then
        echo "kill-chain: played kill $n $what"
    else
        bad "$n" "the played profile's game had ended before its kill $what"
    fi
    wait "$pid" 2>/dev/null
    grep '^scenario: ' "$output/errors.txt" 2>/dev/null | sed "s|^|kill-chain: played kill $n: |"
    cp "$log" "$output/log.htm" 2>/dev/null
    # Where the kill came (a diagnostic: the game's load sets it, not the test's verdict).
    local reached="before the splashes ended"
    grep -qF "Splashes done" "$log" 2>/dev/null && reached="after the splashes"
    grep -qF "Brinemoor demo data loaded" "$log" 2>/dev/null && reached="after the data was loaded"
    echo "kill-chain: played kill $n came $reached"
    check_after "played-$n"
}

output="$work/played-profile"
start_scenario play "$output" 10000
wait "$pid"
scenario_ended played "the played profile" "$output" $? && check_after played
kill_played 1 play "$((RANDOM % 80))"
after_kill 1
kill_played 2 early "$((30 + RANDOM % 121))"
after_kill 2

# A kill at a rank-up's save with experience stars lying: the new player Rina on a user folder of
# her own, the data with the developer keys on (its entries linked, Settings.xml a changed copy),
# played by kill-chain/rank-up.lua; killed as soon as the save on disk holds her rank 2. The next
# start (kill-chain/after-rank-up.lua) must find her coins and the experience of every star.
export XDG_DATA_HOME="$work/rank-up"
user="$work/rank-up/Quorvel Entertainment/Brinemoor"
save="$user/GameInfo.xml"
log="$user/log.htm"
left=""
devdata="$work/devdata"
mkdir -p "$devdata"
for entry in "$data"/*; do
    [ "$(basename "$entry")" = Settings.xml ] || ln -s "$entry" "$devdata/$(basename "$entry")"
done
sed 's/devmode="false"/devmode="true"/' "$data/Settings.xml" >"$devdata/Settings.xml"
output="$work/rank-up-kill"
mkdir -p "$output"
"$program" "-scenario=$scenarios/rank-up.lua" "-scenario-kit=$tests/app/scenario-kit.lua" \
    "-scenario-output=$output" "-scenario-frames=1000000" "$devdata" >"$output/output.txt" 2>"$output/errors.txt" &
pid=$!
ranked=0
for _ in $(seq 1 1800); do
    if grep -q 'name="Rank" type="int" value="2"' "$save" 2>/dev/null; then
        ranked=1
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
grep '^scenario: ' "$output/output.txt" "$output/errors.txt" 2>/dev/null | sed "s|^[^:]*:|kill-chain: rank-up: |"
if [ "$ranked" -eq 1 ]; then
    echo "kill-chain: killed at the rank-up's save"
    check_after rank-up
    output="$work/after-rank-up"
    mkdir -p "$output"
    "$program" "-scenario=$scenarios/after-rank-up.lua" "-scenario-kit=$tests/app/scenario-kit.lua" \
        "-scenario-output=$output" "-scenario-frames=10000" "$devdata" >"$output/output.txt" 2>"$output/errors.txt"
    scenario_ended rank-up "the start after the rank-up's kill" "$output" $?
else
    bad rank-up "no save held Rina's rank-up (its output in $output)"
    tail -n 20 "$output/errors.txt" >&2
fi

echo "kill-chain: seed $seed, $kills kills ($in_play during play, $in_save at the save), 2 kills of a played profile, $temporaries temporary files left by kills and removed by the next start, $failures failures"
[ "$failures" -eq 0 ]
