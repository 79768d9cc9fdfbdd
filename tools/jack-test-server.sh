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

# shellcheck source=tools/test-server-common.sh
source "$(dirname "$0")/test-server-common.sh"

# A synchronous server waits 5 s for each client that stopped answering (one killed mid-cycle)
# before it lets it go; killed itself, it would keep its slot in JACK's registry.
stop_server() { stop_started_process "$pidfile" jackd 30; }

case $action in
start)
  mkdir -p "$state"
  stop_server # one left behind by an interrupted run
  "$(dirname "$0")/jack-registry-tidy.sh"
  if ! command -v jackd >/dev/null; then
    echo "jackd is not installed (Debian package jackd2)" >&2
    exit 1
  fi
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
  stop_server
  ;;
*)
  echo "usage: $0 start|stop <server name> <state folder>" >&2
  exit 2
  ;;
esac
