#!/usr/bin/env bash
# The desktop program's command line, before any window opens: --help prints the usage on
# standard output and exits 0 (the replay's too); bad arguments are refused with status 2 and
# the usage on standard error, a number that is not finite included.
# Usage: check-command-line.sh GAME
set -uo pipefail
game=$1
failures=0
expect() {  # STATUS PATTERN STREAM ARGS...: the run's status and a line of the given stream
    local want=$1 pattern=$2 stream=$3
    shift 3
    local out err status
    out=$(mktemp) err=$(mktemp)
    timeout 60 "$game" "$@" >"$out" 2>"$err"
    status=$?
    local text
    [ "$stream" = out ] && text=$(cat "$out") || text=$(cat "$err")
    if [ "$status" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$text"; then
        echo "FAIL: gloamwick $* -> status $status (wanted $want), std$stream lacks /$pattern/"
        sed 's/^/  out: /' "$out"
        sed 's/^/  err: /' "$err"
        failures=$((failures + 1))
    fi
    rm -f "$out" "$err"
}
expect 0 '^usage: gloamwick' out --help
expect 0 '^usage: gloamwick' out -h
expect 0 'gloamwick --headless --help' out --help
expect 0 '^usage: gloamwick --headless --replay' out --replay --help
expect 0 '^usage: gloamwick --headless' out --headless --help
expect 2 'unknown argument --frobnicate' err --frobnicate
expect 2 '^usage: gloamwick' err --frobnicate
expect 2 '--at takes 0 to 3600 seconds' err --screenshot /tmp/never.png --at nan
expect 2 '--at takes 0 to 3600 seconds' err --screenshot /tmp/never.png --at inf
expect 2 '--width takes 64 to 8192' err --width 10
expect 2 'takes a number of seconds' err --headless --replay /nonexistent --until nan
[ "$failures" -eq 0 ] && echo PASS || exit 1
