#!/usr/bin/env bash
# A player's first start, offline: a fresh data directory, no consent form, no remote
# configuration file, no advertisement to show. These are normal conditions, so the terminal
# stays quiet (it shows only what a player or developer should act on), while the log file in
# the data directory keeps every line, routine ones at their own level. The start runs to the
# menu, and once more through a new game into chapter one.
#
#   check-quiet-start.sh GAME PLAYTEST
set -u
GAME=$1
NEWGAME=$2
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/gw-quiet-XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
failed=0

check() {
  local name=$1
  shift
  local d="$ROOT/$name"
  mkdir -m 0700 "$d"
  "$GAME" --headless --data-dir "$d" "$@" >"$ROOT/$name.out" 2>"$ROOT/$name.err"
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "FAIL $name: exit status $rc"
    tail -20 "$ROOT/$name.out"
    failed=1
  fi
  if [ -s "$ROOT/$name.err" ]; then
    echo "FAIL $name: the terminal shows lines on an ordinary offline start:"
    sed 's/^/  err: /' "$ROOT/$name.err" | head -20
    failed=1
  fi
  # The routine lines are still in the log file, at the level they were written.
  if ! grep -q '\[error\] CMP: START :isCMPConsent: ' "$d/gloamwick.log"; then
    echo "FAIL $name: the consent check's line is missing from the log file"
    head -40 "$d/gloamwick.log" | sed 's/^/  log: /'
    failed=1
  fi
  [ "$failed" -eq 0 ] && echo "ok $name"
}

check menu --seconds 12
check newgame --play "$NEWGAME"
# Nothing to show for any advertisement, and the consent service unreachable.
cat >"$ROOT/nofill.json" <<'JSON'
{"ads": {"banner": {"outcome": "none"}, "interstitial": {"outcome": "none"},
         "rewarded": {"outcome": "none"}, "appOpen": {"outcome": "none"}},
 "consent": {"required": true, "updateFails": true}}
JSON
check nofill --settings "$ROOT/nofill.json" --seconds 12
check nofill-newgame --settings "$ROOT/nofill.json" --play "$NEWGAME"
exit $failed
