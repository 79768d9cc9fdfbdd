#!/usr/bin/env bash
# Measures how steady the application's clock tempo reads: tempo_sampler (MIDIManager on the JACK
# backend, monitoring "All Inputs") on a private real-time JACK server (dummy driver, 48 kHz / 128
# frames; real-time as a musician's server runs, where the system allows it), fed by midi_clock, a sample-accurate MIDI clock (each tick at its exact frame). It reads the tempo
# the badge shows every half second; phases: the clock alone, then the clock with 3,000 messages a
# second over all sixteen channels beside it on the same port. Prints the lowest and highest
# reading of each phase; beside them, the tempo the clock made on the wall clock (the dummy driver's
# frames run slow where its thread is not real-time on a busy machine, for a cycle that wakes late
# is not made up: the clock is exact
# in frames, its tempo on the wall clock is the BPM times the server's pace), and by how much the
# badge stood off that.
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

# shellcheck source=tools/measure-common.sh
source tools/measure-common.sh
require_built "$sampler" "$clock"
measure_begin
start_private_jack torvane-measure-tempo realtime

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
  # Each line: the badge's number (or "none") and the server's pace over the last second.
  summary=$(awk -v bpm="$bpm" '
    $1 == "none" { none++; next }
    $1 ~ /^[0-9]+$/ {
      n++; sent = bpm * $2; off = $1 - sent
      if (n == 1 || $1 < lo) lo = $1;     if (n == 1 || $1 > hi) hi = $1
      if (n == 1 || sent < slo) slo = sent; if (n == 1 || sent > shi) shi = sent
      if (n == 1 || off < olo) olo = off; if (n == 1 || off > ohi) ohi = off
    }
    END {
      if (!n) { printf "no reading (%d without a tempo)", none; exit }
      printf "badge read %d-%d BPM (%d readings, %d without a tempo); the clock ran at %.1f-%.1f BPM on the wall clock", lo, hi, n, none, slo, shi
      printf " (the server'"'"'s pace); badge minus that: %+.1f to %+.1f", olo, ohi
    }' "$work/sampler.log")
  sent=$(sed -n 's/^.*; \(.*\) BPM on the server.s clock$/\1/p' "$work/clock.log")
  echo "${bpm} BPM, ${label}: ${summary}; over the run: ${sent:-?} BPM"
  sed -n 's/^# /  /p' "$work/sampler.log"
done
