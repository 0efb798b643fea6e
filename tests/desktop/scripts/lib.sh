# The helpers the scripts that play the desktop window share (sourced, not run), with `game`
# (the program) set. Sourcing makes the scratch folder `work` (removed at exit unless KEEP is
# set), the data directory `data` and its `log`; `start_window` starts the game and finds its
# window (`pid`, `wid`), whose process the exit ends.

work=$(mktemp -d)
data=$work/data
log=$data/gloamwick.log
pid=
wid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

answer=
fail() {
    echo "FAIL: $*"
    echo "--- the game's log:"
    tail -n 40 "$log" 2>/dev/null || true
    exit 1
}

# start_window [ARGUMENT...]: the game in a 1280 x 720 window on its own data directory, with
# no interstitial between the keys and the game (the app-open ad at the start still comes), and
# the arguments given; its output in $work/out.
start_window() {
    echo '{"ads": {"interstitial": {"outcome": "none"}}}' >"$work/settings.json"
    "$game" --data-dir "$data" --settings "$work/settings.json" --width 1280 --height 720 \
        --no-vsync "$@" >"$work/out" 2>&1 &
    pid=$!
    wid=$(timeout 60 xdotool search --sync --name '^Gloamwick$' | head -n 1) || fail "no window"
    xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
}

# console COMMAND: types a command into the developer console as a player would, and closes it.
console() {
    xdotool key --window "$wid" grave
    sleep 0.2
    xdotool type --window "$wid" --delay 30 "$1"
    sleep 0.1
    xdotool key --window "$wid" Return
    sleep 0.1
    xdotool key --window "$wid" grave
}

# The console's `where` writes the scene, the time scale, the player's place and the view to the
# log: the answer in $answer; fails the test when none comes.
where() {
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

# wait_for PATTERN SECONDS: asks `where` until the answer matches.
wait_for() {
    local end=$((SECONDS + $2))
    while [ $SECONDS -lt "$end" ]; do
        where
        if grep -qE "$1" <<<"$answer"; then return 0; fi
        sleep 0.5
    done
    fail "waited $2 s for: $1 (last: $answer)"
}

# px: the player's X and Z in $place, its height in $height, the view's heading in $view.
px() {
    where
    place=$(sed -n 's/.*player at \([-0-9.]*\) [-0-9.]* \([-0-9.]*\).*/\1 \2/p' <<<"$answer")
    height=$(sed -n 's/.*player at [-0-9.]* \([-0-9.]*\) .*/\1/p' <<<"$answer")
    view=$(sed -n 's/.*view heading \([-0-9.]*\).*/\1/p' <<<"$answer")
    [ -n "$place" ] || fail "no player: $answer"
}

# moved "X1 Z1" "X2 Z2": prints the distance between.
moved() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q);
        dx = q[1] - p[1]; dz = q[2] - p[2]; printf "%.2f", sqrt(dx * dx + dz * dz) }'
}

# above A B: whether A > B (numbers).
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# click X Y: a left click at window pixels.
click() {
    xdotool mousemove --window "$wid" "$1" "$2" click 1
}

# hold KEY SECONDS: holds a key down, then lets the game settle a moment.
hold() {
    xdotool keydown --window "$wid" "$1"
    sleep "$2"
    xdotool keyup --window "$wid" "$1"
    sleep 0.5
}

# new_game: waits for the menu, closes the app-open ad if it is up, and starts a new game.
new_game() {
    wait_for 'scene MenuGame' 60
    sleep 2
    xdotool key --window "$wid" Escape  # the app-open ad, if it is up
    sleep 2
    click 220 620  # New Game (1280 x 720)
    wait_for 'scene Playing.*player at' 60
}

# The session's final state as the recorder logged it, in $final.
final_state() {
    final=$(sed -n 's/.*Recording: .* final state \([0-9a-f]*\) .*/\1/p' "$log" | tail -n 1)
    [ -n "$final" ] || fail "the session's final state is not in the log"
}
