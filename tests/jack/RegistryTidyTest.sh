#!/usr/bin/env bash
# A test JACK server that was killed and whose process is not yet reaped (a zombie, as the fixture's
# server is while it waits, an orphan, for the machine's init) still answers signals, so jackd takes
# it for a running server of that name. After jack-registry-tidy.sh, a server of the same name
# starts.
#   RegistryTidyTest.sh <source folder>
set -euo pipefail
root=$1
name=torvane-tidy-test-$$
servers=()
cleanup() {
  for server in "${servers[@]}"; do kill -KILL "$server" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$root/tools/jack-registry-tidy.sh" >/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_server() { # log file
  JACK_NO_AUDIO_RESERVATION=1 jackd --no-realtime -S -n "$name" -d dummy -r 48000 -p 128 >"$1" 2>&1 </dev/null &
  servers+=($!)
}
runs() { [ "$(timeout 5 jack_wait -s "$name" -c 2>/dev/null)" = running ]; }
wait_until() { # seconds command...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}
# shellcheck source=tools/test-server-common.sh
source "$root/tools/test-server-common.sh"
zombie() { [ -e "/proc/$1" ] && ! process_runs "$1"; }

log=$(mktemp)
pidfile=$(mktemp)
# The first server's parent never reaps it, as a busy init does not at once.
JACK_NO_AUDIO_RESERVATION=1 bash -c 'jackd --no-realtime -S -n "$1" -d dummy -r 48000 -p 128 >"$2" 2>&1 </dev/null &
  echo $! >"$3"; exec sleep 600' _ "$name" "$log" "$pidfile" &
servers+=($!)
wait_until 60 runs || fail "the first server did not start: $(cat "$log")"
killed=$(cat "$pidfile")
kill -KILL "$killed"
wait_until 10 zombie "$killed" || fail "the killed server did not become a zombie"

"$root/tools/jack-registry-tidy.sh"
start_server "$log"
wait_until 60 runs || fail "no server of the killed one's name started after the tidy: $(cat "$log")"
rm -f "$log" "$pidfile"
echo "ok: a server of the killed one's name runs"
