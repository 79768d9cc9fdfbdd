#!/usr/bin/env bash
# Gives back the slots of this user's dead test and measurement JACK servers (named "torvane-…")
# in the machine's server registry, and clears a metadata database that no running server uses.
#
# jackd2 keeps the servers of a machine in a shared-memory registry of eight slots. A server frees
# its slot when it exits cleanly; one that is killed keeps it until a server of the same name
# starts again. A machine where test or measurement servers were killed (an interrupted run, a
# time limit, a client that died mid-cycle stalling a synchronous server past its stop) thus runs
# out of slots, and then no new server starts. For each such slot whose server process is gone,
# this starts a server of that name and stops it cleanly. Live servers, and servers named
# otherwise (a user's own), are never touched. Reads the registry only where its layout is the known one.
set -uo pipefail
# shellcheck source=tools/test-server-common.sh
source "$(dirname "${BASH_SOURCE[0]}")/test-server-common.sh"

# JACK's metadata database (Berkeley DB, shared by the servers and clients of this user) keeps its
# locks in shared memory: a server or client killed while it held one leaves it held, and every
# server started after that waits for it for ever. With no JACK server of this user running, nothing
# uses the database (clients need a server), and the next server makes it afresh.
metadata=/dev/shm/jack_db-$(id -u)
if [ -d "$metadata" ] && ! pgrep -u "$(id -u)" -x jackd >/dev/null; then
  rm -rf "$metadata"
fi

registry=/dev/shm/jack-shm-registry
[ -r "$registry" ] || exit 0
command -v jackd >/dev/null || exit 0

# The registry's header: magic, protocol and type, segment size, header length, entry length, then
# the servers: a pid and a name of up to 256 characters ("jack-<uid>:<server name>:"), 264 bytes each.
header_length=$(od -An -t d4 -j 16 -N 4 "$registry" | tr -d ' ')
slot_size=264
slots=$(( (header_length - 24) / slot_size ))
if [ "$header_length" -le 24 ] || [ $(( (header_length - 24) % slot_size )) -ne 0 ] || [ "$slots" -gt 64 ]; then
  exit 0
fi

prefix="jack-$(id -u):torvane-"
for (( slot = 0; slot < slots; slot++ )); do
  offset=$(( 24 + slot * slot_size ))
  pid=$(od -An -t d4 -j "$offset" -N 4 "$registry" | tr -d ' ')
  [ "$pid" -gt 0 ] 2>/dev/null || continue
  entry=$(dd if="$registry" bs=1 skip=$(( offset + 4 )) count=256 2>/dev/null | tr -d '\0')
  case $entry in "$prefix"*:) ;; *) continue ;; esac
  name=torvane-${entry#"$prefix"}
  name=${name%:}
  [ -n "$name" ] || continue
  process_runs "$pid" jackd && continue
  # jackd takes a slot whose pid still answers a signal for a running server and refuses to start
  # one of its name: a killed server that is not yet reaped (an orphan waits for the machine's
  # init) or whose pid another program has since. The slot is cleared as jackd clears a dead
  # server's.
  if kill -0 "$pid" 2>/dev/null; then
    dd if=/dev/zero of="$registry" bs=1 seek="$offset" count="$slot_size" conv=notrunc status=none
  fi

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
done
exit 0
