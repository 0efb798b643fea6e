#!/usr/bin/env bash
# Plays the desktop window with a gamepad: SDL's virtual joystick, plugged in and driven from the
# developer console (`pad ...`), its events coming through SDL's game-controller path as a real
# pad's do. A new game is started with real key and mouse events (xdotool); then the left stick
# walks, the south button jumps, the right stick turns the view, Start pauses and continues, the
# pad is pulled out (the player stops) and plugged in again (it walks again), and after a save
# point jump the north button hands the controls to the drone, which the left stick flies. The
# session's recording replays headless to the state the session ended in.
# Every check polls the console's `where` with generous time limits: the window may run slowly
# (a software renderer, other tests beside it), and nothing depends on how its frames fall.
# Usage: gamepad.sh GAME   (run under xvfb-run; needs xdotool)
set -euo pipefail
game=$1
. "$(dirname "$0")/lib.sh"
rec=$work/session.gwreplay

start_window --record "$rec"

# pad COMMAND...: the console's pad command; a change of an axis or a button waits until the window
# has handed it to SDL (after the console closed), so the next console command cannot come first.
pad() {
    local before
    before=$(grep -c 'Virtual pad: .* handed to SDL' "$log" 2>/dev/null || true)
    console "pad $*"
    case $1 in
        axis | button) logged 'Virtual pad: .* handed to SDL' $((${before:-0} + 1)) 30 ;;
    esac
}
# until_moved FROM DIST SECONDS: asks `where` until the player is DIST from "X Z" FROM.
until_moved() {
    local end=$((SECONDS + $3))
    while [ $SECONDS -lt "$end" ]; do
        px
        walked=$(moved "$1" "$place")
        above "$walked" "$2" && return 0
        sleep 0.3
    done
    return 1
}
# settled: asks `where` until the player stands still (two answers a second apart agree).
settled() {
    local last=
    for _ in $(seq 30); do
        px
        [ -n "$last" ] && ! above "$(moved "$last" "$place")" 0.02 && return 0
        last=$place
        sleep 1
    done
    fail "the player did not come to rest ($answer)"
}
logged() {  # PATTERN COUNT SECONDS: waits for COUNT lines in the log
    local end=$((SECONDS + $3)) n
    while [ $SECONDS -lt "$end" ]; do
        n=$(grep -c "$1" "$log" 2>/dev/null || true)
        [ "${n:-0}" -ge "$2" ] && return 0
        sleep 0.2
    done
    fail "waited $3 s for $2 lines \"$1\" in the log"
}

new_game
sleep 3
xdotool key --window "$wid" Escape  # the first-play tutorial
wait_for 'time scale 1.00' 10

# Plugged in while the game runs.
pad plug
logged 'Gamepad connected' 1 20
echo "a pad is plugged in"

# The left stick walks (pushed forward: SDL counts up as negative).
settled
start=$place
pad axis lefty -1
until_moved "$start" 1 60 || fail "the left stick did not walk ($walked; $answer)"
pad axis lefty 0
echo "the left stick walked $walked units"
settled

# The south button jumps. The game runs at a quarter of its speed meanwhile, so the jump lasts
# long enough for the console to catch the player in the air on any machine.
console "timescale 0.25"
jumped=
for _ in $(seq 5); do
    settled
    ground=$height
    pad button south down
    px
    pad button south up
    if above "$height" "$(awk -v g="$ground" 'BEGIN { print g + 0.1 }')"; then
        jumped=$height
        break
    fi
done
console "timescale 1"
[ -n "$jumped" ] || fail "the south button did not jump (ground $ground, last $height)"
echo "the south button jumped from $ground to $jumped"

# The right stick turns the view.
settled
before=$view
[ -n "$before" ] || fail "no view heading: $answer"
pad axis rightx 1
turned=
end=$((SECONDS + 60))
while [ $SECONDS -lt "$end" ]; do
    px
    turned=$(awk -v a="$before" -v b="$view" 'BEGIN { d = b - a; d -= 360 * int(d / 360);
        if (d > 180) d -= 360; if (d < -180) d += 360; printf "%.1f", d < 0 ? -d : d }')
    above "$turned" 20 && break
    sleep 0.3
done
pad axis rightx 0
above "$turned" 20 || fail "the right stick did not turn the view ($before to $view)"
echo "the right stick turned the view by $turned degrees"

# Start is the back key: it closes the popup on top (the first-play tutorial, when it came up
# after the Escape above), else pauses; pressed again it continues.
paused=
for _ in 1 2 3; do
    pad button start down
    pad button start up
    where
    grep -q 'time scale 0.00' <<<"$answer" && paused=yes && break
    sleep 1
done
[ -n "$paused" ] || fail "Start did not pause ($answer)"
pad button start down
pad button start up
wait_for 'time scale 1.00' 30
echo "Start paused and continued"

# Pulled out while walking: the player stops. Plugged in again, the new pad walks.
pad axis lefty -1
start=$place
until_moved "$start" 0.5 60 || fail "the left stick did not walk before the pull ($answer)"
pad unplug
logged 'Gamepad disconnected' 1 20
settled
stopped=$place
sleep 2
px
above "$(moved "$stopped" "$place")" 0.02 && fail "the player walked on without the pad ($answer)"
echo "pulled out, the player stopped"
pad plug
logged 'Gamepad connected' 2 20
start=$place
pad axis lefty -1
until_moved "$start" 1 60 || fail "the pad plugged in again did not walk ($walked; $answer)"
pad axis lefty 0
echo "plugged in again, the left stick walked $walked units"

# A save point with the drone: the north button hands it the controls, the left stick flies it.
console "point 1"
sleep 3
wait_for 'scene Playing.*player at' 60
sleep 3
flew=
for _ in $(seq 5); do
    pad button north down
    pad button north up
    where
    grep -q 'drone at' <<<"$answer" && flew=yes && break
    sleep 2
done
if [ -n "$flew" ]; then
    drone() { sed -n 's/.*drone at \([-0-9.]*\) [-0-9.]* \([-0-9.]*\).*/\1 \2/p' <<<"$answer"; }
    from=$(drone)
    pad axis lefty -1
    end=$((SECONDS + 60))
    flown=0
    while [ $SECONDS -lt "$end" ]; do
        where
        flown=$(moved "$from" "$(drone)")
        above "$flown" 1 && break
        sleep 0.3
    done
    pad axis lefty 0
    above "$flown" 1 || fail "the left stick did not fly the drone ($answer)"
    echo "the left stick flew the drone $flown units"
else
    fail "the north button did not hand the controls to the drone ($answer)"
fi

# The session ends; its recording holds the pad's input and replays headless to its end state.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
final_state
echo "recorded $(stat -c %s "$rec") bytes, final state $final"
"$game" --headless --replay "$rec" --hash >"$work/replay" || fail "replay: $(cat "$work/replay")"
cat "$work/replay"
grep -q "^hash $rec $final " "$work/replay" || fail "the replay ended in another state"
echo "PASS"
