#!/usr/bin/env bash
# Runs inside the test display on a copy of the demo data in developer mode: in the tank, food is
# poured low in the water, so that the fish swim down to the floor; then, a few times, the game is
# slowed almost to a stop, the key B tells where each fish and its shadow are (the box's log line)
# and a screenshot is taken. Each shot's
# fish go to frames.txt in the screenshot folder: shot, fish name, height over the floor, the
# shadow's point and the fish's point (pointer coordinates, from the bottom).
# Arguments: program, data folder, log file, screenshot folder. Exit code: the program's, 3 when a
# step never landed.
set -u
program=$1
data=$2
log=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=shadow-driver
LOG=$log
. "$(dirname "$0")/../../support/window-driver.sh"
# No message box is expected: a script error goes to the log, where the test finds it.
export BRINEMOOR_MESSAGE_BOXES=log
start_game "$program" "$data"

enter_tank
click 160 56
sleep 0.5
click 480 290
wait_for "FoodPanel: 3 food pieces at" 10
move 40 700
# Food poured again once the fish have stayed high for a while (they rise when it is eaten): the
# food tool is still in hand; when its click pours nothing, the tool is taken again.
pour_again() {
    local poured
    poured=$(log_count "FoodPanel: 3 food pieces at")
    click 480 290
    for _ in $(seq 1 "$(polls 2)"); do
        [ "$(log_count "FoodPanel: 3 food pieces at")" -gt "$poured" ] && break
        sleep 0.1
    done
    if [ "$(log_count "FoodPanel: 3 food pieces at")" -eq "$poured" ]; then
        click 160 56
        sleep 0.5
        click 480 290
    fi
    echo "shadow-driver: food poured again"
    move 60 450
}
: >"$shots/frames.txt"
# At the slowest game speed (the kit's game_speed) the fish hold still between the box's log line
# and the shot; between shots they swim at full speed.
move 60 450
# The rows of frames.txt the test can measure, as FishShadowEndToEnd.cmake picks them: a fish low
# over the floor (height 60 to 169) with its shadow between x 100 and 800, no other fish or its
# shadow beside it in that shot, and at least one shot with no fish and no shadow within 150 px of
# that shadow (the reference: the first such shot, which later shots do not change). Prints
# "shot shadow-x shadow-y reference", or "shot shadow-x shadow-y -" while no reference exists.
measurable_rows() {
    awk '
        { shot[NR] = $1; fish[NR] = $2; height[NR] = $3; sx[NR] = $4; sy[NR] = $5; fx[NR] = $6; fy[NR] = $7
          if (!($1 in seen)) { seen[$1] = 1; order[++shots] = $1 } }
        function near(x, y, px, py, reachx, reachy) {
            return x - px < reachx && x - px > -reachx && y - py < reachy && y - py > -reachy
        }
        function within150(x, y, px, py) { return (x - px) * (x - px) + (y - py) * (y - py) < 22500 }
        END {
            for (r = 1; r <= NR; r++) {
                if (height[r] < 60 || height[r] >= 170 || sx[r] < 100 || sx[r] > 800)
                    continue
                alone = 1
                for (o = 1; o <= NR; o++)
                    if (shot[o] == shot[r] && fish[o] != fish[r] &&
                        (near(sx[o], sy[o], sx[r], sy[r], 170, 60) || near(fx[o], fy[o], sx[r], sy[r], 120, 40)))
                        alone = 0
                if (!alone)
                    continue
                reference = "-"
                for (i = 1; i <= shots && reference == "-"; i++) {
                    clear = 1
                    for (o = 1; o <= NR; o++)
                        if (shot[o] == order[i] && (within150(sx[o], sy[o], sx[r], sy[r]) || within150(fx[o], fy[o], sx[r], sy[r])))
                            clear = 0
                    if (clear)
                        reference = order[i]
                }
                print shot[r], sx[r], sy[r], reference
            }
        }' "$shots/frames.txt"
}

# Whether the floor at and beside a shadow's point is open in a shot (every part at least 95 per
# cent in the blue of the water or the gravel, blue well above red and above green): a shadow
# behind a decoration (a plant's green, the rock's grey) is not measured.
open_floor() {
    local picture=$1 sx=$2 sy=$3 top crop share
    top=$((768 - sy))
    for crop in "40x14+$((sx - 12))+$((top - 7))" "16x10+$((sx - 90))+$((top - 5))" "16x10+$((sx + 74))+$((top - 5))"; do
        share=$(convert "$picture" -crop "$crop" +repage -fx "(u.b > u.r + 0.13 && u.b > u.g) ? 1 : 0" -format "%[fx:mean*1000]" info: 2>/dev/null)
        [ "${share%%.*}" -ge 950 ] 2>/dev/null || return 1
    done
    return 0
}

# Shots until four rows can be measured (a low fish on open floor with a clear shot to compare),
# whatever the fish do; at most 90 shots, in at most 420 s (scaled). While a low fish has no clear
# shot yet, the fish swim longer between shots, so that they leave the places of the shadows taken.
measured=0
high=0
for frame in $(seq 1 90); do
    game_speed 5 10
    sleep 0.2
    before=$(show_fish_boxes)
    # The box's lines are drawn while B is held: the shot waits for the next frames without them.
    sleep 0.3
    shot "$shots/frame-$frame.png"
    grep -oE "Fish: developer box of [^<;]* at -?[0-9]+, -?[0-9]+; height -?[0-9]+, shadow at -?[0-9]+, -?[0-9]+" \
        "$LOG" | tail -n +$((before + 1)) |
        sed -E "s/Fish: developer box of (.*) at (-?[0-9]+), (-?[0-9]+); height (-?[0-9]+), shadow at (-?[0-9]+), (-?[0-9]+)/frame-$frame \\1 \\4 \\5 \\6 \\2 \\3/" \
            >"$shots/frame-$frame.txt"
    cat "$shots/frame-$frame.txt" >>"$shots/frames.txt"
    if awk '$3 < 170 { found = 1 } END { exit !found }' "$shots/frame-$frame.txt"; then
        high=0
    else
        high=$((high + 1))
    fi
    waiting=0
    measured=0
    while read -r row sx sy reference; do
        if [ "$reference" = - ]; then
            waiting=1
        elif open_floor "$shots/$reference.png" "$sx" "$sy"; then
            measured=$((measured + 1))
        fi
    done < <(measurable_rows)
    echo "shadow-driver: shot $frame, $measured rows to measure"
    [ "$measured" -ge 4 ] && break
    # Within the test's limit (600 s, scaled): the test judges what the shots so far show.
    [ "$SECONDS" -gt $((420 * E2E_TIME_SCALE)) ] && break
    game_speed 4 6
    if [ "$high" -ge 6 ]; then
        pour_again
        high=0
    fi
    [ "$waiting" = 1 ] && sleep 1.2
    sleep 0.4
done
quit_game
