#!/usr/bin/env bash
# Measures how steady the application's clock tempo reads: tempo_sampler (MIDIManager on the JACK
# backend, monitoring "All Inputs") on a private JACK server (dummy driver, 48 kHz / 128 frames),
# fed by midi_clock, a sample-accurate MIDI clock (each tick at its exact frame). It reads the tempo
# the badge shows every half second; phases: the clock alone, then the clock with 3,000 messages a
# second over all sixteen channels beside it on the same port. Prints the lowest and highest
# reading of each phase.
#
#   tools/measure-clock-tempo.sh [seconds per phase, default 30] [beats per minute, default 120] [build folder, default build]
#
# Needs tempo_sampler and midi_clock built (cmake --build build --target tempo_sampler midi_clock).
# Judges nothing: the numbers are read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
bpm=${2:-120}
build=${3:-build}
sampler="$build/tools/measure_engine/tempo_sampler"
clock="$build/tools/measure_app/midi_clock"
for binary in "$sampler" "$clock"; do
  [ -x "$binary" ] || { echo "missing $binary: build first" >&2; exit 1; }
done

# shellcheck source=tools/measure-common.sh
source tools/measure-common.sh
measure_begin
start_private_jack torvane-measure-tempo

samples=$(( seconds * 2 ))
for flood in 0 3000; do
  "$sampler" "$samples" 500 >"$work/sampler.log" 2>&1 &
  sampler_pid=$!
  pids+=($sampler_pid)
  step="waiting for the engine"
  for _ in $(seq 100); do grep -q monitoring "$work/sampler.log" && break; sleep 0.1; done
  if [ "$flood" -gt 0 ]; then
    "$clock" "$bpm" --flood "$flood" >"$work/clock.log" 2>&1 &
  else
    "$clock" "$bpm" >"$work/clock.log" 2>&1 &
  fi
  clock_pid=$!
  pids+=($clock_pid)

  step="sampling the tempo (${flood} messages/s beside the clock)"
  for (( tenths = 0; tenths < (seconds + 15) * 10; tenths++ )); do
    ended "$sampler_pid" && break
    sleep 0.1
  done
  end_within 5 "$sampler_pid" INT || echo "the tempo sampler did not finish in time: killed" >&2
  end_within 5 "$clock_pid" INT || true

  label="clock alone"
  [ "$flood" -gt 0 ] && label="clock beside ${flood} messages/s"
  read_count=$(grep -cE '^[0-9]+$' "$work/sampler.log" || true)
  none_count=$(grep -c '^none$' "$work/sampler.log" || true)
  range=$(grep -E '^[0-9]+$' "$work/sampler.log" | sort -n | awk 'NR == 1 { min = $1 } { max = $1 } END { if (NR) printf "%s-%s", min, max; else printf "no reading" }')
  echo "${bpm} BPM, ${label}: badge read ${range} BPM (${read_count} readings every 0.5 s, ${none_count} without a tempo)"
done
