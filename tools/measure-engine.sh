#!/usr/bin/env bash
# Measures the application's engine alone, without a window: engine_runner (MIDIManager with its
# stores on the JACK backend, monitoring "All Inputs") on a private JACK server (dummy driver,
# 48 kHz / 128 frames), idle, then under midi_flood at 1,000, 10,000 and 100,000 messages a second
# over all sixteen channels, with jack_midi_dump (prints every message) on the same flood as the
# peer. Prints the CPU of each in percent of one core per phase, and whether what reached the
# engine's stores is what the flood sent.
#
#   tools/measure-engine.sh [seconds per phase, default 20] [build folder, default build]
#
# Needs engine_runner and midi_flood built (cmake --build build --target engine_runner midi_flood).
# Judges nothing: the numbers are read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${2:-build}
runner="$build/tools/measure_engine/engine_runner"
flood="$build/tools/measure_app/midi_flood"
command -v jack_midi_dump >/dev/null || { echo "missing jack_midi_dump (jackd2 example clients)" >&2; exit 1; }

# shellcheck source=tools/measure-common.sh
source tools/measure-common.sh
require_built "$runner" "$flood"
measure_begin
start_private_jack torvane-measure-engine

wait_for() { # condition command...
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
has_port() { jack_lsp 2>/dev/null | grep -qx "$1"; }
connected_to_engine() { jack_lsp -c 2>/dev/null | grep -A20 "^flood:out" | grep -q "^ .*Torvane"; }
lines_of() { wc -l <"$1"; }

# Message n of midi_flood, as the runner prints it ("90 3C 64").
flood_message() { # n
  local n=$1 channel=$(( $1 % 16 ))
  case $(( n / 16 % 3 )) in
    0) printf '%02X %02X %02X' $(( 0x90 | channel )) $(( 60 + n / 48 % 24 )) 100 ;;
    1) printf '%02X %02X %02X' $(( 0x80 | channel )) $(( 60 + n / 48 % 24 )) 0 ;;
    *) printf '%02X %02X %02X' $(( 0xB0 | channel )) $(( 1 + n / 48 % 10 )) $(( n % 128 )) ;;
  esac
}

# The runner's report after SIGUSR1, once it is printed.
runner_report() {
  local before
  before=$(lines_of "$work/runner.log")
  kill -USR1 "$runner_pid"
  # The runner first waits for the engine to work off what the flood sent.
  for _ in $(seq 300); do [ "$(lines_of "$work/runner.log")" -gt "$before" ] && break; sleep 0.1; done
  [ "$(lines_of "$work/runner.log")" -gt "$before" ] || { echo "the runner did not report" >&2; return 1; }
  tail -1 "$work/runner.log"
}

"$runner" >"$work/runner.log" 2>&1 &
runner_pid=$!
pids+=($runner_pid)
wait_for grep -q monitoring "$work/runner.log" || { cat "$work/runner.log" >&2; exit 1; }

# The peer runs from the start, so that its idle cost is measured too.
jack_midi_dump "dump" >/dev/null 2>&1 &
dump_pid=$!
pids+=($dump_pid)
wait_for has_port dump:input || { echo "jack_midi_dump did not start" >&2; exit 1; }

sleep 2
engine_before=$(cpu_seconds $runner_pid)
dump_before=$(cpu_seconds $dump_pid)
sleep "$seconds"
echo "idle: engine $(percent "$engine_before" "$(cpu_seconds $runner_pid)" "$seconds")," \
  "jack_midi_dump $(percent "$dump_before" "$(cpu_seconds $dump_pid)" "$seconds")"

all_as_sent=yes
for rate in 1000 10000 100000; do
  "$flood" "$rate" >"$work/flood.log" 2>&1 &
  flood_pid=$!
  pids+=($flood_pid)
  wait_for has_port flood:out || { echo "the flood did not start" >&2; exit 1; }
  jack_connect flood:out dump:input
  wait_for connected_to_engine || echo "the engine did not connect the flood" >&2

  sleep 2
  engine_before=$(cpu_seconds $runner_pid)
  dump_before=$(cpu_seconds $dump_pid)
  sleep "$seconds"
  engine=$(percent "$engine_before" "$(cpu_seconds $runner_pid)" "$seconds")
  dump=$(percent "$dump_before" "$(cpu_seconds $dump_pid)" "$seconds")

  step="stopping the flood"
  end_within 10 $flood_pid INT || true
  report=$(runner_report)
  sent=$(awk '/messages sent/ { print $1 }' "$work/flood.log")
  expected=$( [ "${sent:-0}" -gt 0 ] && flood_message $(( sent - 1 )) || echo none)
  verdict="as sent"
  if ! grep -q "newest logged message: $expected;" <<<"$report" || ! grep -q " 0 out of sequence" <<<"$report" ||
     ! grep -q "agree with the log; JACK input lost: 0$" <<<"$report"; then
    verdict="NOT as sent"
    all_as_sent=no
  fi
  printf '%s messages/s over 16 channels: engine %s, jack_midi_dump %s; %s messages sent, newest %s; stores %s\n' \
    "$rate" "$engine" "$dump" "${sent:-?}" "$expected" "$verdict"
  [ "$verdict" = "as sent" ] || echo "  runner: $report"
done

step="stopping the engine runner"
end_within 10 $runner_pid INT || echo "the engine runner did not end within 10 s of SIGINT: killed" >&2
echo "CPU in percent of one core over ${seconds} s per phase; what reached the stores is what was sent: $all_as_sent"
