#!/usr/bin/env bash
# Measures the application as a musician runs it: on its own Xvfb display and private JACK server
# (dummy driver, 48 kHz / 128 frames), its startup state monitoring every input, beside
# gmidimonitor (a GTK list monitor, where installed) on the same JACK peer's flood, and beside a JACK
# client that only counts what reaches its port (what the server's cycles alone cost). Phases: idle;
# 500 MIDI messages a second on channel 1 alone (a player on one keyboard); 1,000 and 10,000 a
# second over all sixteen channels. Prints the CPU of each program in percent of one core for each
# phase ("gone" where a peer did not last the phase; "none" where gmidimonitor was not run: it aborts
# under 10,000 messages a second), and the application's resident memory at the start and the end of
# the last flood.
#
#   tools/measure-app.sh [seconds measured per phase, default 20] [build folder, default build]
#
# Needs the application and its helpers built (tools/test.sh or cmake --build build). Judges
# nothing: the numbers are read.
set -euo pipefail
cd "$(dirname "$0")/.."
phase_seconds=${1:-20}
build=${2:-build}
settle_seconds=$(( phase_seconds / 5 > 1 ? (phase_seconds / 5 < 3 ? phase_seconds / 5 : 3) : 1 ))
app="$build/app/shell/Torvane"
for binary in "$app" "$build/tools/measure_app/midi_flood" "$build/tools/measure_app/write_startup_state" \
  "$build/tools/measure_app/jack_floor_client"; do
  [ -x "$binary" ] || { echo "missing $binary: build first" >&2; exit 1; }
done

# shellcheck source=tools/measure-common.sh
source tools/measure-common.sh
measure_begin
start_private_display 700 1920x1200
start_private_jack torvane-measure-app

export XDG_CONFIG_HOME="$work/config"
"$build/tools/measure_app/write_startup_state" "$XDG_CONFIG_HOME/Torvane/defaults.json"
# The application runs once per user: a user name of the run's own lets it start beside a Torvane
# already open (and beside another measurement).
USER="torvane-measure-$$" "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
# Torvane joins the server first, as when it is opened before the programs it watches.
step="waiting for Torvane's JACK ports"
for _ in $(seq 200); do
  jack_lsp 2>/dev/null | grep -q "^Torvane" && break
  sleep 0.1
done
"$build/tools/measure_app/jack_floor_client" >"$work/floor.log" 2>&1 &
floor_pid=$!
pids+=($floor_pid)

# gmidimonitor aborts now and then when a flood starts or stops (an assertion of its memory pool):
# each phase gets a fresh one, started before its flood.
peer_pid=""
peer_port=""
peer_runs=0
start_peer() {
  peer_pid=""
  peer_port=""
  command -v gmidimonitor >/dev/null || return 0
  NO_AT_BRIDGE=1 gmidimonitor --jack >>"$work/peer.log" 2>&1 &
  peer_pid=$!
  pids+=($peer_pid)
  peer_runs=$(( peer_runs + 1 ))
  step="waiting for gmidimonitor's JACK port"
  # Its JACK client is "MIDI monitor", with one input port.
  for _ in $(seq 100); do
    peer_port=$(jack_lsp 2>/dev/null | grep -E "^(MIDI monitor|gmidimonitor):midi_in" | head -n1 || true)
    [ -n "$peer_port" ] && break
    sleep 0.1
  done
}
stop_peer() {
  [ -n "$peer_pid" ] || return 0
  step="stopping gmidimonitor"
  end_within 5 "$peer_pid" || echo "gmidimonitor did not end within 5 s of SIGTERM: killed" >&2
  for _ in $(seq 50); do jack_lsp 2>/dev/null | grep -qE "^(MIDI monitor|gmidimonitor):" || break; sleep 0.1; done
}

rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo "gone"; }

# measure <label>: each program's CPU over the phase's seconds.
results=()
measure() {
  step="measuring: $1"
  local app_before peer_before=gone floor_before app_cpu peer_cpu=none floor_cpu
  app_before=$(cpu_seconds $app_pid)
  floor_before=$(cpu_seconds $floor_pid)
  [ -n "$peer_pid" ] && peer_before=$(cpu_seconds "$peer_pid")
  sleep "$phase_seconds"
  app_cpu=$(percent "$app_before" "$(cpu_seconds $app_pid)" "$phase_seconds")
  floor_cpu=$(percent "$floor_before" "$(cpu_seconds $floor_pid)" "$phase_seconds")
  [ -n "$peer_pid" ] && peer_cpu=$(percent "$peer_before" "$(cpu_seconds "$peer_pid")" "$phase_seconds")
  results+=("$(printf '%-42s %10s %14s %12s' "$1" "$app_cpu" "$peer_cpu" "$floor_cpu")")
}

flood_pid=""
# flood <messages per second> [--channel N]: starts the peer and connects it to gmidimonitor and
# the floor client too.
flood() {
  step="starting the flood of $*"
  local ports=(floor:in)
  [ -n "$peer_port" ] && ports+=("$peer_port")
  "$build/tools/measure_app/midi_flood" "$@" "${ports[@]}" >>"$work/flood.log" 2>&1 &
  flood_pid=$!
  pids+=($flood_pid)
  sleep "$settle_seconds"
}
stop_flood() {
  # The flood may already have ended (it stops when a port it sends to goes away).
  step="stopping the flood"
  end_within 10 "$flood_pid" INT || echo "the flood did not end within 10 s of SIGINT: killed" >&2
  sleep 1
}

start_peer
sleep 5
measure "idle"
stop_peer

start_peer
flood 500 --channel 1
step="reading the flood's connections"
connected=$(jack_lsp -c 2>/dev/null | grep -A3 "^flood:out" | grep -c "Torvane" || true)
peer_connected=$(jack_lsp -c 2>/dev/null | grep -A3 "^flood:out" | grep -cE "^ +(MIDI monitor|gmidimonitor):" || true)
measure "500 messages/s on channel 1"
stop_flood
stop_peer

start_peer
flood 1000
measure "1,000 messages/s over 16 channels"
stop_flood
stop_peer

# gmidimonitor aborts under this flood, and a client that dies stalls the JACK graph for
# a while, slowing the flood for the application too: this phase runs without it.
peer_pid=""
peer_port=""
flood 10000
rss_early=$(rss_mb $app_pid)
measure "10,000 messages/s over 16 channels"
rss_late=$(rss_mb $app_pid)
stop_flood
stop_peer

echo "CPU in percent of one core, ${phase_seconds} s per phase"
printf '%-42s %10s %14s %12s\n' "phase" "Torvane" "gmidimonitor" "JACK floor"
for line in "${results[@]}"; do echo "$line"; done
[ "$peer_runs" -gt 0 ] || echo "(gmidimonitor is not installed: no peer figures)"
echo "resident memory under 10,000 messages/s: ${rss_early} MB after ${settle_seconds} s, ${rss_late} MB after $(( settle_seconds + phase_seconds )) s"
echo "flood connected to Torvane: $([ "$connected" -gt 0 ] && echo yes || echo no); to gmidimonitor: $([ "${peer_connected:-0}" -gt 0 ] && echo yes || echo no)"
echo "flood: $(tr '\n' ' ' <"$work/flood.log")"
step="stopping the floor client"
end_within 5 $floor_pid INT || echo "the floor client did not end within 5 s of SIGINT: killed" >&2
echo "floor client: $(tr '\n' ' ' <"$work/floor.log")"
step="quitting the application"
end_within 10 $app_pid INT || echo "Torvane did not quit within 10 s of SIGINT: killed" >&2
