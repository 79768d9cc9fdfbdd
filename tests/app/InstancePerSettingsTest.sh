#!/usr/bin/env bash
# One application instance per settings folder, on the test display: a start with a settings folder
# of its own opens its window beside a running instance, and a second start on the same settings
# says "Torvane is already running." and ends with status 0, the first window staying.
#   InstancePerSettingsTest.sh <Torvane binary>
set -euo pipefail
app=$1
first=$(mktemp -d)
other=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$first" "$other"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$first"/*.log "$other"/*.log; do
    [ -s "$log" ] && { echo "$log:" >&2; cat "$log" >&2; }
  done
  exit 1
}
windows() { xdotool search --onlyvisible --name '^Torvane$' 2>/dev/null | wc -l; }
# Waits up to 60 s for the number of visible Torvane windows to reach COUNT.
wait_for_windows() { # count
  local end=$((SECONDS + 60))
  until [ "$(windows)" -ge "$1" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "waited 60 s for $1 Torvane windows (saw $(windows))"
    sleep 0.1
  done
}
start() { # settings folder, log name
  XDG_CONFIG_HOME=$1 "$app" >"$1/$2.log" 2>&1 &
  pids+=($!)
}

start "$first" first
wait_for_windows 1
start "$other" other
wait_for_windows 2

# The same settings again: refused, and it ends on its own.
status=0
XDG_CONFIG_HOME=$first timeout 60 "$app" >"$first/again.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start on the same settings ended with status $status"
grep -q "Torvane is already running." "$first/again.log" || fail "the second start did not say Torvane is running"
for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || fail "an instance ended"; done
[ "$(windows)" -eq 2 ] || fail "expected the two windows, saw $(windows)"
echo "ok: one instance per settings folder"
