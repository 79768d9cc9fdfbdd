#!/usr/bin/env bash
# Starts or stops the private JACK server (dummy driver) of the tests labelled jack. CTest runs it
# as the setup and cleanup of the fixture "jack_server" (cmake/TorvaneJackServer.cmake).
#   jack-test-server.sh start|stop <server name> <state folder>
set -euo pipefail
action=$1
name=$2
state=$3
pidfile="$state/jackd.pid"
log="$state/jackd.log"
metadata_before="$state/metadata-before"

# shellcheck source=tools/test-server-common.sh
source "$(dirname "$0")/test-server-common.sh"

# A synchronous server waits 5 s for each client that stopped answering (one killed mid-cycle)
# before it lets it go; killed itself, it would keep its slot in JACK's registry.
stop_server() { stop_started_process "$pidfile" jackd 30; }

other_servers() { "$(dirname "$0")/jack-registry.py" servers | awk '$1 == "other" { print $3 " (pid " $2 ")" }'; }

# The metadata database in use was made since the server started (by it or by the tests' clients,
# which make it afresh after a server that stopped removed it), and no other server of the user
# uses it: the registry tidy may remove it once no server runs.
mark_metadata() {
  local now
  [ -f "$metadata_before" ] || return 0
  now=$(jack_metadata_identity)
  [ -n "$now" ] && [ "$now" != "$(cat "$metadata_before")" ] || return 0
  [ -z "$(other_servers)" ] || return 0
  echo "$now" >"$(jack_metadata_marker)"
}

case $action in
start)
  mkdir -p "$state"
  stop_server # one left behind by an interrupted run
  "$(dirname "$0")/jack-registry-tidy.sh"
  if ! command -v jackd >/dev/null; then
    echo "jackd is not installed (Debian package jackd2)" >&2
    exit 1
  fi
  # All of a user's JACK servers share one metadata database, and their clients' ids repeat from
  # server to server: a jackd that stops removes the database and the properties of its clients'
  # ids, so a test server would wipe the metadata of a user's own server beside it.
  others=$(other_servers)
  if [ -n "$others" ]; then
    echo "not starting the JACK test server: another JACK server of this user runs: ${others//$'\n'/, }." >&2
    echo "A JACK server that stops clears the metadata of every server of its user; stop that server to run the JACK tests." >&2
    exit 1
  fi
  jack_metadata_identity >"$metadata_before"
  # Detached, with every stream in the log, so CTest does not wait for it.
  JACK_NO_AUDIO_RESERVATION=1 setsid jackd --no-realtime -S -n "$name" -d dummy -r 48000 -p 128 \
    >"$log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  # A busy machine starts a server slowly: the deadline is generous.
  end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do
    # A server that hangs as it starts would hold jack_wait too.
    if [ "$(timeout 5 jack_wait -s "$name" -c 2>/dev/null)" = running ]; then
      echo "JACK server $name runs (pid $(cat "$pidfile"))"
      mark_metadata
      exit 0
    fi
    sleep 0.05
  done
  echo "JACK server $name did not start:" >&2
  cat "$log" >&2
  stop_server
  exit 1
  ;;
stop)
  mark_metadata
  stop_server
  rm -f "$metadata_before"
  ;;
*)
  echo "usage: $0 start|stop <server name> <state folder>" >&2
  exit 2
  ;;
esac
