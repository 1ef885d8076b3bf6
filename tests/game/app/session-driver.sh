#!/usr/bin/env bash
# Plays a whole session of the demo game through its window only (pointer and keys), as a new
# player would, and on its way opens every screen and popup it can reach (the gallery: the toolkit
# menu and its popups, help, the extras and what they open, trophies, the design and backgrounds
# panels, the main menu and the player chooser), then starts the game again on the same user folder, then once more to kill it at a
# random moment, and a last time to see that the save still loads. Screenshots of every step go to
# the screenshot folder, named after the step; the logs of every run stay beside log.htm.
# Arguments: program, data folder, user folder (where log.htm and the save live), screenshot
# folder. Exit code: 0, the program's when it failed, 3 when a step never landed.
set -u
program=$1
data=$2
user=$3
shots=$4
mkdir -p "$shots"
DRIVER_NAME=session-driver
LOG="$user/log.htm"
. "$(dirname "$0")/../../support/window-driver.sh"

step=0
say() {
    step=$((step + 1))
    echo "session: step $step: $1"
}
snap() { shot "$shots/$1.png"; }

# The splashes, the load screen and its click; a new player is asked for a name on the tank.
open_game() {
    start_game "$program" "$data"
    # The splashes follow the preload; the first one stands fully in view two seconds on.
    wait_for "Brinemoor preload done"
    sleep 2
    [ "$1" = first ] && snap 01-splash
    wait_for "Brinemoor demo data loaded" 120
    sleep 2.5
    [ "$1" = first ] && snap 02-load
    pass_load_screen
    wait_for "Demo: the tank screen shows"
    sleep 1.5
}

keep_log() {
    cp "$LOG" "$user/log-$1.htm"
}

# Run 1: the whole session.
say "splashes, load screen, tank"
open_game first
snap 03-tank

say "the new player's name"
click 976 720
wait_for "Demo: the toolkit menu shows"
sleep 1
click 272 200
wait_for "Demo: popup on screen NewPlayerNamePopup"
popup_in_place NewPlayerNamePopup
sleep 0.3
type_text "Coralie"
snap 03-name
key Return
wait_for "Demo: new player popup closed with Ok, name [Coralie]"
sleep 0.8
click 900 40
wait_for_times "Demo: the tank screen shows" 2
sleep 1.5

say "feeding until a fish eats"
eaten=$(log_count "ate a food piece")
for _ in 1 2 3 4 5 6; do
    click 160 56
    sleep 0.5
    click 520 480
    sleep 0.4
    click 160 56
    for _ in $(seq 1 60); do
        [ "$(log_count "ate a food piece")" -gt "$eaten" ] && break 2
        sleep 0.1
    done
done
[ "$(log_count "ate a food piece")" -gt "$eaten" ] || fail "no fish ate"
snap 04-fed

say "the first hidden-object level, with its tutorial, to its statistics screen"
enter_hidden_object_level "$data"
wait_for "ISpy tutorial: step 0 shown" 20
sleep 1
snap 05-level
sleep 1.5
hide_tutorial_step 0
# Idle, the level shows its hint (step 1 or 12 by the side of the item), then the hint button's.
wait_for "ISpy tutorial: step 1" 90
hint=$(grep -o 'ISpy tutorial: step 1[2]* shown' "$LOG" | head -n 1 | sed 's/.*step \([0-9]*\) shown/\1/')
[ -n "$hint" ] || fail "no idle hint in the log"
sleep 2.5
hide_tutorial_step "$hint"
wait_for "ISpy tutorial: step 4 shown" 120
sleep 2.5
hide_tutorial_step 4
sleep 0.5
click_level_items "$level_file"
wait_for "ISpy level settled: gameTotal"
wait_for "ISpy statistics: counted up to" 90
sleep 1.5
snap 06-statistics
click 512 384
wait_for "ISpy statistics: closed" 10
wait_for "ISpy: the level paid"
wait_for_times "Demo: the tank screen shows" 3
# The way back prepares the next level (its objects' complexity) before the tank's first frames:
# seconds on the sanitized program.
wait_for "Game saved (a level's payment)"
sleep 4
snap 07-back-in-tank

say "collecting the level's coins"
# The reward's coins fall to the floor; a player clicks along it until the counter books them.
reward=$(grep -o 'ISpy: the level paid [0-9]* in coins' "$LOG" | tail -n 1 | grep -o '[0-9]*' | head -n 1)
for _ in 1 2 3; do
    for y in 150 190 230; do
        for x in $(seq 120 40 900); do
            move "$x" "$y"
            xdotool mousedown 1
            xdotool mouseup 1
        done
    done
    [ "$(log_count "coins booked")" -gt 0 ] && break
done
wait_for_reward_booked 500
money=$((500 + reward))
sleep 2
snap 08-coins

say "buying a fish in the store with the coins"
click 970 400
wait_for "Store: open"
sleep 1.5
snap 09-store
click 182 400
sleep 0.8
click 572 202
wait_for "Store: fish 0 bought for"
wait_for "Store: closed"
wait_for "Demo: a new fish appeared in the tank"
sleep 1.5
snap 10-bought

say "the fish encyclopedia"
click 976 650
wait_for "Demo: popup on screen FishipediaPopup"
sleep 1.2
click 172 428
wait_for "Fishipedia: fish page 0"
sleep 1.5
snap 11-encyclopedia
drag 560 330 620 330 700 340 760 350
sleep 0.4
key Escape
wait_for "FishipediaPopup: closed with"
sleep 1

# The gallery: every screen and popup a player reaches from here, one screenshot each.
say "the toolkit menu and its popups"
menus=$(log_count "Demo: the toolkit menu shows")
click 976 720
wait_for_times "Demo: the toolkit menu shows" $((menus + 1))
sleep 1
snap 15-toolkit-menu
click 752 200
wait_for "Demo: popup on screen MusicPopup"
popup_in_place MusicPopup
sleep 0.3
snap 16-music
key Return
wait_for "Demo: MusicPopup closed with"
sleep 0.5
click 880 120
wait_for "Demo: popup on screen OptionsPopup"
popup_in_place OptionsPopup
sleep 0.3
snap 18-options
key Return
wait_for "Options: closed with"
sleep 0.5
key F1
wait_for "Demo: help shown"
sleep 0.8
snap 19-help
key F1
wait_for "Demo: help closed"
sleep 0.5

say "the extras: credits, concept art, cup, bonus levels, screensaver options"
click 132 300
wait_for "Extras: the extras screen shows"
sleep 1.5
snap 20-extras
click 220 390
wait_for "Credits: page 1 of"
sleep 3
snap 21-credits
click 512 600
wait_for "Extras: the credits closed"
sleep 0.5
click 510 430
wait_for "Extras: the concept art shows"
sleep 1
snap 22-concept-art
click 974 724
wait_for "Extras: the concept art closed"
sleep 0.5
# The new player has won no cup: the extras screen says how to win one.
click 660 150
wait_for "Extras: no cup won yet"
sleep 0.5
snap 23-cup
click 360 150
wait_for "Extras: the bonus levels show"
sleep 1.5
snap 24-bonus-levels
click 64 64
wait_for "Extras: the bonus levels closed"
sleep 0.5
click 100 150
wait_for "Demo: popup on screen SSOptionsPopup"
popup_in_place SSOptionsPopup
sleep 0.3
snap 25-screensaver-options
key Return
wait_for "Screensaver options: closed with"
sleep 0.5
tanks=$(log_count "Demo: the tank screen shows")
click 800 390
wait_for "Extras: back to the tank"
wait_for_times "Demo: the tank screen shows" $((tanks + 1))
sleep 1.5

say "the tank's own popups and panels: trophies, design, backgrounds"
click 970 320
wait_for "Tank screen: TrophiesPopup opens"
sleep 1
snap 26-trophies
key Return
wait_for "Tank screen: TrophiesPopup closed with"
sleep 1
shown=$(log_count "Tank screen: regime Tank shows")
# Each mode's panel slides in; the picture waits until the regime has settled (a busy machine's
# sanitized program once stalled 3 s on the backgrounds' way in, and the shot came before them).
settled=$(log_count "Tank screen: regime Design settled")
click 970 480
wait_for "Tank screen: regime Design shows"
wait_for "Demo: tutorial step Inventar"
wait_for_times "Tank screen: regime Design settled" $((settled + 1))
sleep 1
click 500 500
sleep 1
snap 27-design
key Escape
wait_for_times "Tank screen: regime Tank shows" $((shown + 1))
sleep 1
settled=$(log_count "Tank screen: regime Backgrounds settled")
click 970 560
wait_for "Tank screen: regime Backgrounds shows"
wait_for "Demo: tutorial step Backgrounds"
wait_for_times "Tank screen: regime Backgrounds settled" $((settled + 1))
sleep 1
click 500 500
sleep 1
snap 28-backgrounds
key Escape
wait_for_times "Tank screen: regime Tank shows" $((shown + 2))
sleep 1

say "the main menu and the player chooser"
settled=$(log_count "Tank screen: regime MainMenu settled")
click 970 240
wait_for "Tank screen: regime MainMenu shows"
# The menu's panels fade in; the picture is taken once they have all come to rest.
wait_for_times "Tank screen: regime MainMenu settled" $((settled + 1))
sleep 0.5
snap 29-main-menu
moved_in=$(log_count "Demo: popup on screen ChangePlayerPopup")
click 512 430
wait_for "Tank screen: ChangePlayerPopup opens"
# The picture once the popup has moved in: on a busy machine a fixed wait caught it on its way.
wait_for_times "Demo: popup on screen ChangePlayerPopup" $((moved_in + 1))
popup_in_place ChangePlayerPopup
sleep 0.3
snap 30-player-chooser
key Escape
wait_for "Tank screen: ChangePlayerPopup closed with"
sleep 0.5

say "quitting"
quit_game || exit $?
keep_log first
cp "$user/GameInfo.xml" "$user/GameInfo-first.xml"

# Run 2: the save of the first run loads.
# Eight hours away: the save's exit time moves back, and the tank gets dirty meanwhile.
away=$(($(date +%s) - 8 * 3600))
sed -i "s/name=\"ExitTimeInSeconds\" type=\"[a-z]*\" value=\"[0-9.e+]*\"/name=\"ExitTimeInSeconds\" type=\"double\" value=\"$away\"/" \
    "$user/GameInfo.xml"
say "second start on the first run's save, eight hours later: the bought fish, the dirty glass"
open_game second
snap 12-second-start
sponge_the_glass
sleep 2.5
move 512 740
sleep 0.5
snap 13-clean
quit_game || exit $?
keep_log second
cp "$user/GameInfo.xml" "$user/GameInfo-second.xml"

# Run 3: killed at a random moment between the window's appearance and a while of play.
seed=${SESSION_KILL_SEED:-$RANDOM}
delay=$((seed % 120 + 30))
say "third start, killed after $((delay / 10)).$((delay % 10)) s (seed $seed)"
start_game "$program" "$data"
(
    sleep 2
    for _ in $(seq 1 20); do
        xdotool mousemove --window "$window" $((RANDOM % 1024)) $((RANDOM % 768)) click 1 2>/dev/null
        sleep 0.4
    done
) &
clicker=$!
sleep "$((delay / 10)).$((delay % 10))"
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
kill "$clicker" 2>/dev/null
wait "$clicker" 2>/dev/null
keep_log killed

# Run 4: the save, old or new, still loads.
say "fourth start after the kill"
open_game after-kill
snap 14-after-kill
quit_game || exit $?
keep_log after-kill
echo "session: done"
