#!/usr/bin/env bash
# Records a session of the desktop window played with real key and mouse events (xdotool) on a
# virtual display (a new game, a walk into the start room's alcove, the remote control picked up,
# a pause), then replays it headless: the replay ends in the state the session ended in;
# the recording cut short (as a crash leaves it) replays up to its last whole frame; a key the
# recording never held, pressed during the replay, is caught at a checkpoint after it.
# Usage: record-replay.sh GAME   (run under xvfb-run; needs xdotool)
set -euo pipefail
game=$1
. "$(dirname "$0")/lib.sh"
rec=$work/session.gwreplay

started=$(date +%s.%N)
start_window --record "$rec"

go() {  # KEY x|z OP LIMIT [TAP]: taps the key until the player's X or Z compares so with LIMIT
    local v
    for _ in $(seq 30); do
        where
        v=$(sed -n 's/.*player at \([-0-9.]*\) [-0-9.]* \([-0-9.]*\).*/\1 \2/p' <<<"$answer")
        [ -n "$v" ] || fail "no player: $answer"
        [ "$2" = x ] && v=${v% *} || v=${v#* }
        awk -v v="$v" -v l="$4" "BEGIN { exit !(v $3 l) }" && return 0
        hold "$1" "${5:-0.1}"
    done
    fail "$1 did not take the player to $2 $3 $4 ($answer)"
}
drag() {  # DX DY: a drag on the look field, in 20 steps
    xdotool mousemove --window "$wid" 1150 360 mousedown 1
    sleep 0.1
    for _ in $(seq 20); do
        xdotool mousemove_relative -- "$(($1 / 20))" "$(($2 / 20))"
        sleep 0.03
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
}
since() { awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

# A new game; the first-play tutorial closed; a walk, a look around, a pick-up, a pause and its
# end; then the window closes.
new_game
sleep 7
xdotool key --window "$wid" Escape
sleep 1
walkAt=$(since)
# Into the alcove west of the start by its opening, then the view turned left and down to the
# remote control on its floor, and the interact key (the hand button's shortcut).
go a x '<' -5.5
go w z '>' -0.5
go a x '<' -9
# Short taps put the player in the opening's middle, facing the remote control 4 units west.
go s z '<' 0.5 0.04
go w z '>' -0.5 0.04
go d x '>' -10.5 0.04
drag -386 0
drag -386 0
drag 0 214
picked=
try() {  # the interact key; whether something was picked up
    xdotool key --window "$wid" e
    sleep 0.7
    grep -q '"pickup_' "$data/analytics.jsonl"
}
# The walk ends a little off the opening's middle: the view searches down and to either side.
for _ in $(seq 6); do
    try && picked=yes && break
    for dx in 40 -80 120 -160; do
        drag "$dx" 0
        try && picked=yes && break 2
    done
    drag 80 100
done
# The turn a drag makes depends on how the window's frames fall, so on a slow software renderer
# the search can end off the remote control: the session then goes on without the pickup (what
# is checked below is that whatever was played replays to the same state).
if [ -n "$picked" ]; then
    echo "picked up: $(grep -o '"pickup_[A-Za-z]*' "$data/analytics.jsonl" | head -n 1)"
else
    echo "note: the view search missed the remote control; the session goes on without it"
fi
sleep 1
if [ -n "$picked" ]; then
    xdotool key --window "$wid" Escape  # the reward popup the pick-up offers
    sleep 1
fi
wait_for 'time scale 1.00' 5
xdotool key --window "$wid" F12  # a bug report of the session so far
# Escape closes whatever popup the pick-up still brings up, then pauses.
for _ in 1 2 3; do
    xdotool key --window "$wid" Escape
    sleep 1
    where
    grep -q 'time scale 0.00' <<<"$answer" && break
done
wait_for 'time scale 0.00' 5
xdotool key --window "$wid" Escape  # and continue
wait_for 'time scale 1.00' 5
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
final_state
echo "recorded $(stat -c %s "$rec") bytes, final state $final"

# The replay ends in that state.
"$game" --headless --replay "$rec" --hash >"$work/replay" || fail "replay: $(cat "$work/replay")"
cat "$work/replay"
grep -q "^hash $rec $final " "$work/replay" || fail "the replay ended in another state"

# Cut short: the whole frames before the cut replay, their checkpoints matching.
head -c $(($(stat -c %s "$rec") * 2 / 3)) "$rec" >"$work/cut.gwreplay"
"$game" --headless --replay "$work/cut.gwreplay" --hash >"$work/cut" ||
    fail "the cut recording: $(cat "$work/cut")"
cat "$work/cut"
grep -q "replayed up to its last whole frame" "$work/cut" || fail "the cut was not noticed"

# A stray key during the walk: the replay reports the first checkpoint after it and fails.
"$game" --headless --replay "$rec" --until "$walkAt" >"$work/until" || fail "--until failed"
frame=$(sed -n 's/.*(frame \([0-9]*\) of.*/\1/p' "$work/until")
[ -n "$frame" ] || fail "no frame at $walkAt s: $(cat "$work/until")"
stray=0
"$game" --headless --replay "$rec" --stray-key S:"$frame" >"$work/stray" || stray=$?
cat "$work/stray"
[ "$stray" -eq 1 ] || fail "the stray key went unnoticed (status $stray)"
at=$(sed -n 's/.*differs from the recording at frame \([0-9]*\).*/\1/p' "$work/stray")
[ -n "$at" ] && [ "$at" -ge "$frame" ] && [ "$at" -le $((frame + 200)) ] ||
    fail "the stray key at frame $frame was reported at frame ${at:-none}"
echo "the stray key at frame $frame was caught at frame $at"

# The bug report F12 wrote: its files, and its recording replays to the moment of the report.
report=$(sed -n 's/^Bug report written to //p' "$work/out" | head -n 1)
[ -n "$report" ] && [ -d "$report" ] || fail "no bug report: $(cat "$work/out")"
for f in recording.gwreplay screenshot.png gloamwick.log store.json settings.json; do
    [ -s "$report/$f" ] || fail "the bug report lacks $f"
done
"$game" --headless --replay "$report/recording.gwreplay" >"$work/report" ||
    fail "the bug report's recording: $(cat "$work/report")"
grep -q "ending in the recorded state" "$work/report" || fail "$(cat "$work/report")"
echo "bug report $report replays"

# A moment of the session drawn from the recording.
"$game" --replay "$rec" --screenshot "$work/shot.png" --at 5 >/dev/null 2>&1 ||
    fail "--replay --screenshot failed"
[ -s "$work/shot.png" ] || fail "no picture from --replay --screenshot"
echo "PASS"
