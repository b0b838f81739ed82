#!/usr/bin/env bash
# Starts the real program on SDL's dummy video driver, stops it with SIGTERM and checks it ended
# cleanly, printed what it should and wrote no file but the log it was asked for.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"

fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }

# Sends SIGTERM to a pid and waits for it to end within a number of seconds; returns its exit code.
stop_within() {
  local pid=$1 seconds=$2 waited=0
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt $((seconds * 10)) ] || { kill -KILL "$pid"; fail "still running $seconds s after SIGTERM"; }
  done
  wait "$pid"
}

# Starts the program, waits (up to 60 s: a loaded machine starts slowly) until the shell test in $1
# holds, gives it a moment more, then stops it.
run_and_stop() {
  local started=$1 waited=0
  shift
  "$program" "$@" >"$work/out" 2>&1 &
  local pid=$!
  until eval "$started"; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $*"
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 600 ] || { kill -KILL "$pid"; fail "not started after 60 s: $*"; }
  done
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $*"
  stop_within "$pid" 10
}

run_and_stop 'grep -q "^Setting date to 704$" "$work/out"' --date 704 || fail "exit code $? after SIGTERM"
grep -q "^Setting date to 704$" "$work/out" || fail "no date line"
[ ! -e "$work/data" ] || fail "a file was written though nothing was saved: $(find "$work/data")"

run_and_stop 'grep -qs "Running Release version\|Running Debug version" "$work/data/quimpa"/output-t*.log' --log ||
  fail "exit code $? with --log"
ls "$work/data/quimpa"/output-t*-pid*.log >/dev/null 2>&1 || fail "no log file"
grep -q "Running Release version\|Running Debug version" "$work/data/quimpa"/output-t*.log || fail "log lacks the build line"
# A stop during a slow start-up (a config.cfg of tens of megabytes) ends the program promptly and leaves
# the file as it was, with no temporary file beside it.
slow="$work/slow/quimpa"
mkdir -p "$slow"
awk 'BEGIN { print "[big]"; for (i = 0; i < 3000000; i++) print "key" i "=" i }' >"$slow/config.cfg"
before="$(cksum <"$slow/config.cfg")"
XDG_DATA_HOME="$work/slow" "$program" --log >"$work/out" 2>&1 &
pid=$!
sleep 0.5
stop_within "$pid" 5
code=$?
[ "$code" -eq 0 ] || [ "$code" -eq 143 ] || fail "exit code $code after SIGTERM during start-up"
[ "$(cksum <"$slow/config.cfg")" = "$before" ] || fail "config.cfg changed"
! ls -A "$slow" | grep -q '\.tmp-' || fail "a temporary file was left: $(ls -A "$slow")"

echo "program starts and stops cleanly"
