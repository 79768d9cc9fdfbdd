#!/usr/bin/env bash
# Measures the application as a musician runs it: on its own Xvfb display and private JACK server
# (dummy driver, 48 kHz / 128 frames), its startup state monitoring every input, first idle, then
# under a JACK peer sending 10,000 MIDI messages a second over all sixteen channels. Prints the CPU
# in percent of one core for each phase and the resident memory 10 s into the flood and at its end.
#
#   tools/measure-app.sh [seconds of flood, default 60] [build folder, default build]
#
# Needs the application and its helpers built (tools/test.sh or cmake --build build). Judges
# nothing: the numbers are read.
set -euo pipefail
cd "$(dirname "$0")/.."
flood_seconds=${1:-60}
build=${2:-build}
idle_seconds=$(( flood_seconds / 6 > 2 ? flood_seconds / 6 : 2 ))
app="$build/app/shell/Torvane"
for binary in "$app" "$build/tools/measure_app/midi_flood" "$build/tools/measure_app/write_startup_state"; do
  [ -x "$binary" ] || { echo "missing $binary: build first" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=$(( 700 + $$ % 200 ))
Xvfb ":$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
export JACK_DEFAULT_SERVER="torvane-measure-app-$$"
export JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -S -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

export XDG_CONFIG_HOME="$work/config"
"$build/tools/measure_app/write_startup_state" "$XDG_CONFIG_HOME/Torvane/defaults.json"
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ print ($14 + $15) / tick }' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
percent() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.2f", (b - a) * 100 / s }'; }

sleep 5
before=$(cpu_seconds $app_pid)
sleep "$idle_seconds"
idle=$(percent "$before" "$(cpu_seconds $app_pid)" "$idle_seconds")

"$build/tools/measure_app/midi_flood" 10000 >"$work/flood.log" 2>&1 &
flood_pid=$!
pids+=($flood_pid)
settle=$(( flood_seconds > 10 ? 10 : flood_seconds / 2 ))
sleep "$settle"
rss_early=$(rss_mb $app_pid)
before=$(cpu_seconds $app_pid)
sleep $(( flood_seconds - settle ))
flood=$(percent "$before" "$(cpu_seconds $app_pid)" $(( flood_seconds - settle )))
rss_late=$(rss_mb $app_pid)
connected=$(jack_lsp -c 2>/dev/null | grep -A3 "^flood:out" | grep -c "Torvane" || true)
kill -INT $flood_pid
wait $flood_pid 2>/dev/null || true

echo "application CPU (percent of one core): idle $idle, under 10,000 messages/s over 16 channels $flood"
echo "resident memory: ${rss_early} MB after ${settle} s of flood, ${rss_late} MB after ${flood_seconds} s"
echo "flood connected to Torvane: $([ "$connected" -gt 0 ] && echo yes || echo no); $(cat "$work/flood.log")"
kill -INT $app_pid
wait $app_pid 2>/dev/null || true
