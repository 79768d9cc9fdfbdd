#!/usr/bin/env bash
# A start that comes while the running application quits is not lost: Ctrl-C to the application,
# and before it has taken that in a second start reaches it. The second start then does not end
# saying "Torvane is already running."; once the first has quit it is the one that runs, with its
# window shown, and it quits as usual. The first is held stopped (SIGSTOP) from before the Ctrl-C
# until the second start is waiting at its socket, so the moment is the same on every run.
#   QuitThenSecondStartTest.sh <Torvane binary> <display number>
set -euo pipefail
app=$1
display=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
first_pid=
second_pid=
cleanup() {
  [ -z "$first_pid" ] || kill -CONT "$first_pid" 2>/dev/null || true
  [ -z "$first_pid" ] || kill "$first_pid" 2>/dev/null || true
  [ -z "$second_pid" ] || kill "$second_pid" 2>/dev/null || true
  "$root/tools/xvfb-test-server.sh" stop "$display" "$work/xvfb" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in first second; do
    [ -s "$work/$log.log" ] && { echo "the $log start printed:" >&2; tail -20 "$work/$log.log" >&2; }
  done
  exit 1
}
# Waits up to 30 s for a command to succeed; fails naming what it waited for otherwise.
wait_for() { # what command...
  local what=$1
  shift
  local end=$((SECONDS + 30))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || fail "waited 30 s for $what"
    sleep 0.05
  done
}

"$root/tools/xvfb-test-server.sh" start "$display" "$work/xvfb" >/dev/null
export DISPLAY=":$display"
# The settings and the running instance's folder of this run alone.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
socket="$XDG_RUNTIME_DIR/torvane/socket"

has_window_of() { [ -n "$(xdotool search --onlyvisible --pid "$1" --name '^Torvane$' 2>/dev/null | head -n1)" ]; }
# Running, not ended and waiting to be reaped.
runs() { [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]; }
# A later start connected to the socket and not taken in: beside the listening socket, the kernel
# lists the one it made for the connection under the same name.
waiting_at_socket() { [ "$(grep -c " $socket\$" /proc/net/unix)" -ge 2 ]; }
second_waits_or_ended() { waiting_at_socket || ! runs "$second_pid"; }

"$app" >"$work/first.log" 2>&1 &
first_pid=$!
wait_for "the first start's window" has_window_of "$first_pid"

kill -STOP "$first_pid"
kill -INT "$first_pid"
"$app" >"$work/second.log" 2>&1 &
second_pid=$!
wait_for "the second start to reach the first one" second_waits_or_ended
kill -CONT "$first_pid"

status=0
wait "$first_pid" || status=$?
first_pid=
[ "$status" -eq 0 ] || fail "the first start ended with status $status"
grep -q "already running" "$work/second.log" && fail "the second start took the quitting one for a running one"
runs "$second_pid" || fail "nothing runs after the first start quit"
wait_for "the second start's window" has_window_of "$second_pid"

kill -INT "$second_pid"
status=0
wait "$second_pid" || status=$?
second_pid=
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
echo ok
