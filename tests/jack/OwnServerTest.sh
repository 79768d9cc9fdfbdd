#!/usr/bin/env bash
# A user's own JACK server (jackdbus on a private session bus, started as a control panel starts it,
# under a name of its own) with a pretty-name on its system client, beside a killed test server
# whose metadata database it shares: the test fixture's start and stop and the registry tidy leave
# that server running and registered and its metadata listed, and free the dead test server's slot.
# Once no server of the user runs, the tidy clears the database a killed test server made, and keeps
# the one a killed server of another name made.
#
# It runs in private PID, IPC and mount namespaces with a /dev/shm of its own: JACK's registry, its
# lock and the metadata database are the test's alone, no other JACK server of the machine is in its
# view nor it in theirs, and every process it starts ends with it.
#   OwnServerTest.sh <source folder>
set -euo pipefail
root=$(cd "$1" && pwd)
if [ "${2:-}" != --inside ]; then
  namespaces=(--pid --fork --mount-proc --ipc --mount)
  [ "$(id -u)" = 0 ] || namespaces=(--user --map-root-user "${namespaces[@]}")
  if ! unshare "${namespaces[@]}" true 2>/dev/null; then
    echo "private namespaces (unshare ${namespaces[*]}) are not available on this machine"
    exit 77
  fi
  exec unshare "${namespaces[@]}" "$0" "$root" --inside
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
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

mount -t tmpfs -o mode=1777 tmpfs /dev/shm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus

fixture() { # start|stop
  "$root/tools/jack-test-server.sh" "$1" torvane-test-own "$work/fixture" >>"$work/fixture.log" 2>&1
}
runs() { [ "$(timeout 5 jack_wait -s "$1" -c 2>/dev/null)" = running ]; }
ended() { ! process_runs "$1"; }
registered() { grep -aq "jack-$(id -u):$1:" /dev/shm/jack-shm-registry; }
pretty=http://jackaudio.org/metadata/pretty-name
listed() { JACK_DEFAULT_SERVER=studio timeout 10 jack_property -l 2>/dev/null | grep -q "value: Studio Interface"; }
metadata=$(jack_metadata)

# A test server makes the metadata database; the user's server starts beside it and shares it.
fixture start || fail "the test server did not start: $(cat "$work/fixture.log")"
test_server=$(cat "$work/fixture/jackd.pid")
[ -d "$metadata" ] || fail "the test server made no metadata database"
made=$(jack_metadata_identity)
dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
wait_until 30 test -S "$work/bus" || fail "the session bus did not start: $(cat "$work/dbus.log")"
jack_control ds dummy eps name studio eps realtime False start >"$work/control.log" 2>&1 ||
  fail "jackdbus did not start its server: $(cat "$work/control.log")"
wait_until 60 runs studio || fail "the jackdbus server does not run"
jackdbus=$(pgrep -x jackdbus)
JACK_DEFAULT_SERVER=studio jack_property -s --client system "$pretty" "Studio Interface"
wait_until 10 listed || fail "the pretty-name was not set"
kill -KILL "$test_server"
wait_until 10 ended "$test_server" || fail "the killed test server still runs"

fixture start || true
fixture stop
"$root/tools/jack-registry-tidy.sh" >>"$work/fixture.log" 2>&1

listed || fail "the jackdbus server's metadata is gone: $(cat "$work/fixture.log")"
{ process_runs "$jackdbus" jackdbus && runs studio; } || fail "the jackdbus server no longer runs"
registered studio || fail "the jackdbus server lost its registry slot"
[ "$(jack_metadata_identity)" = "$made" ] || fail "the shared metadata database was replaced"
! registered torvane-test-own || fail "the dead test server keeps its registry slot"
echo "ok: the user's own server, its slot and its metadata are untouched; the dead test server's slot is free"

jack_control exit >>"$work/control.log" 2>&1 || true
wait_until 30 ended "$jackdbus" || fail "jackdbus did not exit"

# With no server of the user running: a database whose server was killed, by who made it.
for case in "test-server cleared" "user-server kept"; do
  maker=${case%% *}
  rm -rf "$metadata"
  if [ "$maker" = test-server ]; then
    fixture start || fail "the test server did not start: $(cat "$work/fixture.log")"
    server=$(cat "$work/fixture/jackd.pid")
  else
    jackd --no-realtime -n studio -d dummy >"$work/studio.log" 2>&1 </dev/null &
    server=$!
    wait_until 60 runs studio || fail "the user's jackd did not start: $(cat "$work/studio.log")"
  fi
  [ -d "$metadata" ] || fail "$maker: no metadata database was made"
  made=$(jack_metadata_identity)
  kill -KILL "$server"
  wait_until 10 ended "$server" || fail "$maker: the killed server still runs"
  wait "$server" 2>/dev/null || true
  "$root/tools/jack-registry-tidy.sh" >"$work/tidy.log" 2>&1
  if [ "${case##* }" = cleared ]; then
    grep -q "cleared the JACK metadata database" "$work/tidy.log" ||
      fail "$maker: the tidy kept the database of a killed test server: $(cat "$work/tidy.log")"
  else
    [ "$(jack_metadata_identity)" = "$made" ] ||
      fail "$maker: the tidy removed a database no test server made: $(cat "$work/tidy.log")"
  fi
  echo "ok: $case"
done
