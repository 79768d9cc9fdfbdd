#!/usr/bin/env bash
# Gives back the slots of this user's dead test and measurement JACK servers (named "torvane-…")
# in the machine's server registry, and clears a metadata database that a killed test server left.
# Every other server of the user (jackd of any other name, jackdbus), its registry slot and the
# metadata it uses are never touched.
#
# jackd2 keeps the servers of a machine in a shared-memory registry of eight slots. A server frees
# its slot when it exits cleanly; one that is killed keeps it until a server of the same name
# starts again. A machine where test or measurement servers were killed (an interrupted run, a
# time limit, a client that died mid-cycle stalling a synchronous server past its stop) thus runs
# out of slots, and then no new server starts. Reading and clearing slots go through
# jack-registry.py, which holds the registry's own lock as jackd does.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tools/test-server-common.sh
source "$here/test-server-common.sh"

# JACK's metadata database (Berkeley DB, one for all the servers and clients of this user) keeps its
# locks in shared memory: a server or client killed while it held one leaves it held, and every
# server started after that waits for it for ever. It is removed only when the test fixture marked
# it as made by its server and no server of the user runs (a server of another name may keep a
# user's metadata in it); the next server makes it afresh.
"$here/jack-registry.py" clear-metadata "$(jack_metadata_marker)"

command -v jackd >/dev/null || exit 0
# A server started and stopped cleanly to tidy after a dead one clears, as every jackd that stops
# does, the whole metadata database and the properties of its clients' ids, which are the same ids
# as another server's clients: beside a live server the slot is freed by hand instead.
live=$("$here/jack-registry.py" servers)

while read -r slot pid name answers; do
  [ -n "$name" ] || continue
  if [ -n "$live" ]; then
    "$here/jack-registry.py" clear-slot "$slot" "$pid" "$name"
    rm -f "/dev/shm/jack_sem.$(id -u)_${name}_"* "/dev/shm/jack_${name}_$(id -u)_"*
    echo "freed the registry slot of the dead JACK server $name"
    continue
  fi
  # jackd takes a slot whose pid still answers a signal for a running server and refuses to start
  # one of its name: a killed server that is not yet reaped (an orphan waits for the machine's
  # init) or whose pid another program has since. The slot is cleared as jackd clears a dead
  # server's.
  [ "$answers" = 1 ] && "$here/jack-registry.py" clear-slot "$slot" "$pid" "$name"

  JACK_NO_AUDIO_RESERVATION=1 jackd --no-realtime -S -n "$name" -d dummy -r 48000 -p 128 \
    >/dev/null 2>&1 </dev/null &
  server=$!
  for _ in $(seq 100); do
    [ "$(timeout 2 jack_wait -s "$name" -c 2>/dev/null)" = running ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  kill -TERM "$server" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null
  # Semaphores of the dead server's clients.
  rm -f "/dev/shm/jack_sem.$(id -u)_${name}_"*
  echo "gave back the registry slot of the dead JACK server $name"
done < <("$here/jack-registry.py" dead-test-slots)
exit 0
