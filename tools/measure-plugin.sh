#!/usr/bin/env bash
# Measures the CPU that each LV2 build of the plugin takes in jalv, beside the LV2 MIDI
# pass-through of x42-plugins, on a private JACK server (dummy driver, 48 kHz / 128 frames): idle,
# and under a flood of 1,000 and 10,000 MIDI messages a second from jack_midiseq. Prints one row a
# plugin, CPU in percent of one core, and whether every message came back out.
#
#   tools/measure-plugin.sh [seconds per measurement, default 10] [build folder, default build]
#
# Needs the plugins built (tools/test.sh or cmake --build build); installs what is missing (jalv,
# jackd2 and its example clients, x42-plugins). Judges nothing: the numbers are read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=${2:-build}

# shellcheck source=tools/install-deps.sh
source tools/install-deps.sh
torvane_install_deps

# shellcheck source=tools/measure-common.sh
source tools/measure-common.sh
use_built_plugins "$build"
export LV2_PATH="$LV2_PATH:/usr/lib/lv2"
measure_begin
start_private_jack torvane-measure

# A MIDI port of a JACK client: its first input (in) or output (out) port of MIDI type.
midi_port() { # client direction
  jack_lsp -t -p "$1" | awk -v want="$2" '
    /^[^ \t]/ { name = $0; next }
    /properties:/ { input = ($0 ~ /input/); next }
    /midi/ { if ((want == "in" && input) || (want == "out" && !input)) { print name; exit } }'
}

# One measurement: a plugin in jalv, fed `rate` messages a second (0: nothing connected).
measure() { # name uri rate
  local name=$1 uri=$2 rate=$3
  # jalv runs while its standard input stays open.
  sleep 100000 | jalv -n "$name" "$uri" >"${TMPDIR:-/tmp}/measure-jalv-$name.log" 2>&1 &
  local jalv_pid=$!
  for _ in $(seq 100); do [ -n "$(midi_port "$name" in)" ] && break; sleep 0.1; done
  local feeder="" dump="" dump_file
  dump_file=$(mktemp)
  if [ "$rate" -gt 0 ]; then
    # A loop of 96 frames (2 ms) holding `rate / 1000` notes, each an on and an off.
    local notes=$((rate / 1000)) spec=() i
    for ((i = 0; i < notes; i++)); do spec+=($((i * 4)) $((60 + i)) 48); done
    jack_midiseq "feed-$name" 96 "${spec[@]}" >/dev/null 2>&1 &
    feeder=$!
    jack_midi_dump -a > "$dump_file" 2>/dev/null &
    dump=$!
    for _ in $(seq 50); do jack_lsp | grep -q "feed-$name" && break; sleep 0.1; done
    for _ in $(seq 50); do jack_lsp | grep -q "midi-monitor:input" && break; sleep 0.1; done
    jack_connect "$(midi_port "$name" out)" midi-monitor:input
    jack_connect "feed-$name:out" "$(midi_port "$name" in)"
  fi
  sleep 2
  local before after received_before received_after
  received_before=$(grep -c -E "^ *[0-9]+:" "$dump_file" || true)
  before=$(cpu_seconds "$jalv_pid")
  sleep "$seconds"
  after=$(cpu_seconds "$jalv_pid")
  received_after=$(grep -c -E "^ *[0-9]+:" "$dump_file" || true)
  [ -n "$feeder" ] && kill "$feeder" 2>/dev/null
  [ -n "$dump" ] && kill "$dump" 2>/dev/null
  pkill -f "jalv -n $name" 2>/dev/null || true
  pkill -f "sleep 100000" 2>/dev/null || true
  end_within 10 "$jalv_pid" || true
  rm -f "$dump_file"
  awk -v a="$after" -v b="$before" -v s="$seconds" -v rate="$rate" -v got=$((received_after - received_before)) '
    BEGIN {
      printf "%8.1f", 100 * (a - b) / s
      # Messages that came out of the plugin over the measurement, against those sent.
      if (rate > 0) printf "%s", (got >= 0.98 * rate * s ? " " : "!")
      else printf " "
    }'
}

printf "%-34s %9s %9s %9s   (%% of one core, %ss each; ! = messages lost)\n" "plugin" "idle" "1k/s" "10k/s" "$seconds"
for row in "x42 MIDI pass-through|http://gareus.org/oss/lv2/midifilter#passthru" \
           "Torvane x1|$uri_base/x1" "Torvane x8|$uri_base/x8" "Torvane x16|$uri_base/x16"; do
  label=${row%%|*}
  uri=${row#*|}
  name=$(echo "$label" | tr ' ' '_' | tr -cd 'A-Za-z0-9_')
  printf "%-34s" "$label"
  for rate in 0 1000 10000; do
    measure "$name" "$uri" "$rate"
  done
  echo
done
