#!/usr/bin/env bash
# Plays the desktop window as a player does, with real key and mouse events (xdotool) on a
# virtual display: New Game from the menu, W walks at once; Escape pauses and continues; after a
# scene load W walks again; the menu's Quit button ends the process with status 0.
# Usage: real-input.sh GAME   (run under xvfb-run; needs xdotool)
set -euo pipefail
game=$1
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
data=$work/data
log=$data/gloamwick.log
fail() {
    echo "FAIL: $*"
    echo "--- the game's log:"
    tail -n 40 "$log" 2>/dev/null || true
    exit 1
}

# No interstitial comes between the keys and the game; the app-open ad at the start does, and
# Escape closes it.
echo '{"ads": {"interstitial": {"outcome": "none"}}}' >"$work/settings.json"
"$game" --data-dir "$data" --settings "$work/settings.json" --width 1280 --height 720 \
    --no-vsync >"$work/out" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --name '^Gloamwick$' | head -n 1) || fail "no window"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"

# The developer console's `where` writes the scene, the time scale and the player's place to the
# log. console COMMAND types a command into it as a player would.
console() {
    xdotool key --window "$wid" grave
    sleep 0.2
    xdotool type --window "$wid" --delay 30 "$1"
    sleep 0.1
    xdotool key --window "$wid" Return
    sleep 0.1
    xdotool key --window "$wid" grave
}
where() {  # the answer in $answer; fails the test when none comes
    local before now
    before=$(grep -c 'console where:' "$log" 2>/dev/null || true)
    console where
    for _ in $(seq 100); do
        now=$(grep -c 'console where:' "$log" 2>/dev/null || true)
        if [ "${now:-0}" -gt "${before:-0}" ]; then
            answer=$(grep 'console where:' "$log" | tail -n 1)
            return 0
        fi
        sleep 0.1
    done
    fail "the console did not answer"
}
wait_for() {  # PATTERN SECONDS: ask where until the answer matches
    local end=$((SECONDS + $2))
    while [ $SECONDS -lt "$end" ]; do
        where
        if grep -qE "$1" <<<"$answer"; then return 0; fi
        sleep 0.5
    done
    fail "waited $2 s for: $1 (last: $answer)"
}
px() {  # the player's X and Z in $place
    where
    place=$(sed -n 's/.*player at \([-0-9.]*\) [-0-9.]* \([-0-9.]*\).*/\1 \2/p' <<<"$answer")
    [ -n "$place" ] || fail "no player: $answer"
}
moved() {  # "X1 Z1" "X2 Z2": prints the distance between
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q);
        dx = q[1] - p[1]; dz = q[2] - p[2]; printf "%.2f", sqrt(dx * dx + dz * dz) }'
}
click() {  # X Y in window pixels (1280 x 720 reference layout)
    xdotool mousemove --window "$wid" "$1" "$2" click 1
}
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

wait_for 'scene MenuGame' 60
sleep 2
xdotool key --window "$wid" Escape  # the app-open ad, if it is up
sleep 2
click 220 620  # New Game
wait_for 'scene Playing.*player at' 60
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
