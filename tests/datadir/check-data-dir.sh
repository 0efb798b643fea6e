#!/usr/bin/env bash
# The real game started headless on crafted data directories: files of the wrong kind where the
# game's files belong, a store of another build's types, damaged files twice over, links planted
# where the game writes, and directories that are not the player's own. Every start must reach
# the menu; the log must name the file that was wrong; nothing outside the directory is written;
# the directory ends 0700 and every file the game made in it 0600.
#
#   check-data-dir.sh GAME
set -u
GAME=$1
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/gw-datadir-XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
failed=0
passed=0

fail() {
  echo "FAIL $CASE: $*"
  [ -f "$OUT" ] && sed 's/^/  out: /' "$OUT" | grep -v '^  out: \[' | head -20
  [ -f "$ERR" ] && sed 's/^/  err: /' "$ERR" | head -20
  [ -f "$D/gloamwick.log" ] && sed 's/^/  log: /' "$D/gloamwick.log" | head -40
  failed=$((failed + 1))
}

# A fresh case: a data directory as mkdir makes it (0755), the way a player's may be.
start() {
  CASE=$1
  D="$ROOT/$CASE/data"
  OUT="$ROOT/$CASE/out.txt"
  ERR="$ROOT/$CASE/err.txt"
  mkdir -p "$D"
  chmod 0755 "$D"
}

# Runs the game for 12 simulated seconds (optionally as another user: run_game AS...).
run_game() {
  "$@" "$GAME" --headless --data-dir "$D" --seconds 12 >"$OUT" 2>"$ERR"
}

reached_menu() {
  if ! grep -q "scene MenuGame" "$OUT"; then
    fail "the menu never came (exit $rc)"
    return 1
  fi
  if [ "$rc" -ne 0 ]; then
    fail "exit code $rc"
    return 1
  fi
  return 0
}

log_has() {
  if ! grep -qF -- "$1" "$D/gloamwick.log" 2>/dev/null; then
    fail "the log does not say: $1"
    return 1
  fi
  return 0
}

done_case() {
  [ "${1:-}" = ok ] && { echo "PASS $CASE"; passed=$((passed + 1)); }
}

# Every file the game made is the player's alone, and so is the directory.
private() {
  local mode
  mode=$(stat -c %a "$D")
  if [ "$mode" != 700 ]; then
    fail "the data directory is $mode"
    return 1
  fi
  local f
  for f in "$D"/*; do
    [ -f "$f" ] && [ ! -L "$f" ] || continue
    case "$(basename "$f")" in settings.json | remote_config.json) continue ;; esac
    mode=$(stat -c %a "$f")
    if [ "$mode" != 600 ]; then
      fail "$(basename "$f") is $mode"
      return 1
    fi
  done
  return 0
}

# ---- Files of the wrong kind ---------------------------------------------------------------
for name in remote_config.json native_prefs.json prefs.json; do
  start "directory-at-$name"
  mkdir -p "$D/$name/inside"
  run_game; rc=$?
  ok=ok
  reached_menu && log_has "$name" && log_has "is a directory" || ok=
  done_case "$ok"
done

# A store that cannot be read. The superuser reads any file whatever its mode, so then the game
# runs as another user who owns the directory but may not read the file.
start unreadable-prefs.json
printf '{"format": "gloamwick-prefs", "version": 1, "values": {"PointSave": {"type": "int", "value": 6}}}\n' >"$D/prefs.json"
chmod 000 "$D/prefs.json"
as=()
if [ "$(id -u)" = 0 ]; then
  chmod 0711 "$ROOT" "$ROOT/$CASE"
  chown -R 65534:65534 "$D"
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$D")
fi
run_game "${as[@]}"; rc=$?
ok=ok
reached_menu && log_has "prefs.json" && log_has "Permission denied" || ok=
if [ -n "$ok" ]; then
  kept=$(ls "$D" | grep -c '^prefs\.json\.unreadable-')
  [ "$kept" = 1 ] || { fail "the unreadable store was not kept aside ($kept)"; ok=; }
fi
[ -n "$ok" ] && { grep -q '"value": 6' "$D"/prefs.json.unreadable-* || { fail "its bytes changed"; ok=; }; }
done_case "$ok"

# ---- A store of another build's types ------------------------------------------------------
start integers-as-floats
cat >"$D/prefs.json" <<'JSON'
{"format": "gloamwick-prefs", "version": 1, "values": {
  "PointSave": {"type": "float", "value": 5.0},
  "PointLoadChapter": {"type": "float", "value": 5.0},
  "CheckSave": {"type": "int", "value": 1.0}}}
JSON
run_game; rc=$?
ok=ok
reached_menu && log_has "prefs.json: 3 keys read" || ok=
if [ -n "$ok" ] && ! grep -A2 '"PointSave"' "$D/prefs.json" | grep -Eq '"value": 5(\.0)?$'; then
  fail "the save point was not kept: $(grep -A2 '"PointSave"' "$D/prefs.json")"
  ok=
fi
done_case "$ok"

# ---- Two damaged native preferences in a row: both kept ------------------------------------
start two-damaged-native-prefs
ok=ok
for garbage in '{"IABTCF_gdprApplies": 1' '[1, 2, "first was different"'; do
  printf '%s' "$garbage" >"$D/native_prefs.json"
  run_game; rc=$?
  reached_menu && log_has "native_prefs.json" || ok=
done
if [ -n "$ok" ]; then
  for garbage in '{"IABTCF_gdprApplies": 1' '[1, 2, "first was different"'; do
    found=
    for f in "$D"/native_prefs.json.damaged-*; do
      [ "$(cat "$f")" = "$garbage" ] && found=1
    done
    [ -n "$found" ] || { fail "lost: $garbage"; ok=; }
  done
fi
done_case "$ok"

# ---- Links planted where the game writes ---------------------------------------------------
start planted-links
victim="$ROOT/$CASE/victim"
printf 'not the game'"'"'s\n' >"$victim"
for name in prefs.json.tmp native_prefs.json.tmp gloamwick.log analytics.jsonl; do
  ln -s "$victim" "$D/$name"
done
# Something for the store to flush on the way out.
printf '{"format": "gloamwick-prefs", "version": 1, "values": {"PointSave": {"type": "int", "value": 2}}}\n' >"$D/prefs.json"
run_game; rc=$?
ok=ok
reached_menu || ok=
[ "$(cat "$victim")" = "not the game's" ] || { fail "the linked file was written: $(head -c 200 "$victim")"; ok=; }
grep -q "gloamwick.log" "$ERR" || { fail "no word that the log file is a link"; ok=; }
done_case "$ok"

# ---- Permissions ---------------------------------------------------------------------------
start permissions
printf '{"IABTCF_gdprApplies": 1}\n' >"$D/native_prefs.json"
chmod 0644 "$D/native_prefs.json"
run_game; rc=$?
ok=ok
reached_menu && private || ok=
for f in gloamwick.log prefs.json; do
  [ -f "$D/$f" ] || { fail "no $f"; ok=; }
done
if [ -n "$ok" ] && [ -n "${HOME:-}" ] && [ "$HOME" != / ] && grep -qF "$HOME/" "$D/gloamwick.log"; then
  fail "the log names the home directory"
  ok=
fi
# The default settings' ad unit, application keys and attribution token, and the offline
# advertising id.
for secret in 4183920576 3f9a17be c2b7e0a6 hq3vbt7mw5ra 0f0f0f0f0f0f; do
  if [ -n "$ok" ] && grep -qF "$secret" "$D/gloamwick.log"; then
    fail "the log holds $secret: $(grep -F "$secret" "$D/gloamwick.log" | head -3)"
    ok=
  fi
done
done_case "$ok"

# ---- Directories that are not the player's -------------------------------------------------
start others-can-write
chmod 0777 "$D"
run_game; rc=$?
ok=ok
reached_menu || ok=
grep -q "can be written by other users" "$ERR" || { fail "no word why the directory is not used"; ok=; }
[ -z "$(ls -A "$D")" ] || { fail "the game wrote in it: $(ls -A "$D")"; ok=; }
done_case "$ok"

if [ "$(id -u)" = 0 ]; then
  start another-users
  chmod 0700 "$D"
  chown 65534:65534 "$D"
  run_game; rc=$?
  ok=ok
  reached_menu || ok=
  grep -q "belongs to another user" "$ERR" || { fail "no word why the directory is not used"; ok=; }
  [ -z "$(ls -A "$D")" ] || { fail "the game wrote in it: $(ls -A "$D")"; ok=; }
  done_case "$ok"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
