#!/usr/bin/env bash
# Starts the real program on SDL's dummy video driver, stops it with SIGTERM and checks it ended
# cleanly, printed what it should and wrote no file but the log it was asked for.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"

fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }

run_and_stop() {
  "$program" "$@" >"$work/out" 2>&1 &
  local pid=$!
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $*"
  kill -TERM "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || { kill -KILL "$pid"; fail "still running 10 s after SIGTERM"; }
  done
  wait "$pid"
  return $?
}

run_and_stop --date 704 || fail "exit code $? after SIGTERM"
grep -q "^Setting date to 704$" "$work/out" || fail "no date line"
[ ! -e "$work/data" ] || fail "a file was written though nothing was saved: $(find "$work/data")"

run_and_stop --log || fail "exit code $? with --log"
ls "$work/data/quimpa"/output-t*-pid*.log >/dev/null 2>&1 || fail "no log file"
grep -q "Running Release version\|Running Debug version" "$work/data/quimpa"/output-t*.log || fail "log lacks the build line"
echo "program starts and stops cleanly"
