#!/usr/bin/env bash
# Runs the built application on the test display and JACK server with a config folder of its own:
# its window "Torvane" appears at the fitted size within the screen and its JACK ports are listed;
# closing the window (WM_DELETE_WINDOW) and, in a second run, SIGINT each end it with status 0
# (within a generous 30 s: a busy machine is slow, a hang is not), its ports gone.
#   RunAppTest.sh <Torvane binary> <close_window binary>
set -euo pipefail
app=$1
close_window=$2
config=$(mktemp -d)
app_pid=
cleanup() {
  [ -z "$app_pid" ] || end_app "$app_pid"
  rm -rf "$config"
}
trap cleanup EXIT
# shellcheck source=tests/app/app-window.sh
source "$(dirname "$0")/app-window.sh"
export XDG_CONFIG_HOME=$config
# A folder of its own for the running instance, so that no other run of the application counts.
export XDG_RUNTIME_DIR=$config/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "FAIL: $*" >&2
  [ -s "$config/app.log" ] && { echo "the application printed:" >&2; cat "$config/app.log" >&2; }
  exit 1
}

# How many ports of Torvane JACK lists, in $ports. A jack_lsp that fails lists nothing: no count.
count_ports() {
  local listed
  listed=$(jack_lsp 2>&1) || fail "jack_lsp failed: $(echo "$listed" | tr '\n' ' ')"
  ports=$(grep -c '^Torvane Client:' <<<"$listed" || true)
}

wait_for_exit() { # pid
  local pid=$1 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ $waited -le 300 ] || { kill -9 "$pid"; fail "still running 30 s after being asked to quit"; }
  done
  local status=0
  wait "$pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
}

run_once() { # how to end it: close or sigint
  "$app" >"$config/app.log" 2>&1 &
  local pid=$!
  app_pid=$pid
  local window
  window=$(app_window "$pid" 20) || fail "no window"
  # Settles at the fitted size, clamped to the screen.
  sleep 1
  local geometry width screen_width
  geometry=$(xdotool getwindowgeometry "$window")
  width=$(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
  [ "$width" -ge 1000 ] && [ "$width" -le "$screen_width" ] || fail "window width $width (screen $screen_width)"
  count_ports
  [ "$ports" -ge 2 ] || fail "JACK lists no ports of Torvane: $(jack_lsp 2>&1 | tr '\n' ' ')"
  if [ "$1" = close ]; then
    "$close_window" "$window"
  else
    kill -INT "$pid"
  fi
  wait_for_exit "$pid"
  count_ports
  [ "$ports" -eq 0 ] || fail "ports left behind after quitting"
  echo "ok: ended by $1, window $width wide"
}

run_once close
run_once sigint
