#!/usr/bin/env bash
# Plays the desktop window as a player does, with real key and mouse events (xdotool) on a
# virtual display: New Game from the menu, W walks at once; Escape pauses and continues; after a
# scene load W walks again; the menu's Quit button ends the process with status 0.
# Usage: real-input.sh GAME   (run under xvfb-run; needs xdotool)
set -euo pipefail
game=$1
. "$(dirname "$0")/lib.sh"

# The app-open ad at the start comes between the keys and the game; Escape closes it.
start_window

walk() {  # KEY SECONDS: hold a key; how far the player went in $walked
    local before
    px
    before=$place
    xdotool keydown --window "$wid" "$1"
    sleep "$2"
    xdotool keyup --window "$wid" "$1"
    sleep 0.5
    px
    walked=$(moved "$before" "$place")
}

new_game
sleep 3
walk w 1.5
echo "after New Game W walked $walked units"
awk -v d="$walked" 'BEGIN { exit !(d > 1) }' || fail "W did not walk after New Game ($walked)"

# Escape closes the first-play tutorial, the popup on top; then it pauses, and continues.
xdotool key --window "$wid" Escape
sleep 1
where
grep -q 'time scale 1.00' <<<"$answer" || fail "Escape paused behind the tutorial: $answer"
xdotool key --window "$wid" Escape
sleep 1
wait_for 'time scale 0.00' 5
xdotool key --window "$wid" Escape
sleep 0.5
wait_for 'time scale 1.00' 5
echo "Escape paused and continued"

# A scene load (the console's save point jump reloads the game scene): W walks at once again.
console "point 1"
sleep 4
wait_for 'scene Playing.*player at' 30
walk w 1.5
echo "after a scene load W walked $walked units"
awk -v d="$walked" 'BEGIN { exit !(d > 1) }' || fail "W did not walk after a scene load ($walked)"

# Home from the pause screen, then the menu's Quit ends the game with status 0.
console "scene MenuGame"
wait_for 'scene MenuGame' 30
sleep 3
click 1060 620  # Quit
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Quit did not end the game"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "Quit ended the game with status 0"
echo "PASS"
