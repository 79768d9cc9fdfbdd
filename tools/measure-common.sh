# Sourced by the measurement scripts (measure-app.sh, measure-engine.sh, measure-editor.sh,
# measure-plugin.sh): a scratch folder and every process they start ended on exit, a private JACK
# server and X display, CPU readings from /proc, and the LV2 path of the built plugins.

# require_built <program...>: stops, naming the first of the programs that is not built.
require_built() {
  local program
  for program in "$@"; do
    [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
  done
}

# measure_begin: a scratch folder ($work) and the list of started processes ($pids), both gone on
# exit. A script stopped from outside (tools/test.sh bounds each measurement in time) says what it
# was doing: set $step before anything that waits on another program.
measure_begin() {
  # gmidimonitor aborts now and then under a flood: no core files, and no waiting for them.
  ulimit -c 0
  work=$(mktemp -d)
  pids=()
  step="starting"
  trap measure_end EXIT
  trap measure_stopped TERM INT
}
measure_stopped() {
  local log
  echo "$(basename "$0"): stopped from outside while ${step}; the last lines of its programs' logs:" >&2
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "-- $(basename "$log")"; tail -n 5 "$log"; } >&2
  done
  exit 124
}
measure_end() {
  # Latest first: the clients before the JACK server and the display they use. A JACK server that
  # has to be killed keeps its slot in the machine's server registry, of which there are only eight:
  # the tidy at the end gives it back.
  local i program
  for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
    program=$(cat "/proc/${pids[i]}/cmdline" 2>/dev/null | tr '\0' ' ' | cut -d ' ' -f1) || program=""
    end_within 10 "${pids[i]}" || echo "$(basename "$0"): ${program:-process ${pids[i]}} did not end within 10 s: killed" >&2
  done
  "$(dirname "${BASH_SOURCE[0]}")/jack-registry-tidy.sh" >/dev/null
  rm -rf "$work"
}

# ended <pid>: the process has exited (a zombie not yet reaped counts as ended).
ended() {
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 0
  [ -z "$state" ] || [ "$state" = Z ]
}

# end_within <seconds> <pid> [signal, default TERM]: sends the signal and waits up to the given
# seconds for the process to end; one that has not ended by then is killed. Never waits longer.
# Returns non-zero when the process had to be killed.
end_within() {
  local seconds=$1 pid=$2 signal=${3:-TERM} tenths
  kill "-$signal" "$pid" 2>/dev/null || true
  for (( tenths = 0; tenths < seconds * 10; tenths++ )); do
    ended "$pid" && { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 1
}

# The JACK server's clients here never wait on it for long: a server stalled by a client that died
# mid-cycle does not hold the measurement.
jack_lsp() { timeout 5 jack_lsp "$@"; }

# start_private_jack <name> [realtime]: a JACK server of this script's own (dummy driver, 48 kHz /
# 128 frames), the default server of every client started after it. It runs in JACK's default
# asynchronous mode, as a musician's server does. (The test servers are synchronous, for exact
# counts; there the client that ends a cycle last also pays for waking the server, about 0.8 % of a
# core here, and which client that is varies from run to run.) Without "realtime" its threads run
# at normal priority; with it they run real-time where the system allows (else JACK says so and runs
# them at normal priority), so that the dummy driver's cycles keep their pace.
start_private_jack() {
  export JACK_DEFAULT_SERVER="$1-$$"
  export JACK_NO_AUDIO_RESERVATION=1
  local priority=--no-realtime others
  [ "${2:-}" = realtime ] && priority=--realtime
  "$(dirname "${BASH_SOURCE[0]}")/jack-registry-tidy.sh" >/dev/null
  # A jackd that stops clears the metadata of every JACK server of its user.
  others=$("$(dirname "${BASH_SOURCE[0]}")/jack-registry.py" servers | awk '$1 == "other" { printf "%s%s", sep, $3; sep = ", " }')
  if [ -n "$others" ]; then
    echo "not starting a JACK server for the measurement beside this user's own ($others): stopping it would clear that server's metadata" >&2
    exit 1
  fi
  jackd "$priority" -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 >"$work/jackd.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "the private JACK server did not start: $(tr '\n' ' ' <"$work/jackd.log")" >&2
}

# start_private_display <first display number> <width>x<height>: an Xvfb display of this script's
# own, the display of every program started after it.
start_private_display() {
  local display=$(( $1 + $$ % 200 ))
  Xvfb ":$display" -screen 0 "$2x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
}

# CPU seconds (user + system) a process has used so far, or "gone".
cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ print ($14 + $15) / tick }' "/proc/$1/stat" 2>/dev/null || echo gone; }
# percent <cpu seconds before> <after> <seconds>: percent of one core.
percent() {
  if [ "$1" = gone ] || [ "$2" = gone ]; then echo "gone"; return; fi
  awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.2f", (b - a) * 100 / s }'
}

# use_built_plugins <build folder>: LV2_PATH names the built LV2 bundles of x1, x8 and x16, and
# $uri_base is their URIs' common part ("$uri_base/x16").
use_built_plugins() {
  local build=$1 build_name bundle lv2_path=""
  for build_name in x1 x8 x16; do
    bundle=$(find "$build/audiounit/plugins/Torvane_${build_name}_artefacts" -type d -name "Torvane ${build_name}.lv2" | head -1)
    [ -n "$bundle" ] || { echo "no LV2 bundle of Torvane ${build_name} under $build: build first" >&2; exit 1; }
    lv2_path="$lv2_path:$(cd "$(dirname "$bundle")" && pwd)"
  done
  export LV2_PATH="${lv2_path#:}"
  uri_base=$(grep -h -o 'https\?://[^>]*/x16' "$build"/audiounit/plugins/Torvane_x16_artefacts/*/LV2/*.lv2/manifest.ttl | head -1)
  uri_base=${uri_base%/x16}
}
