# Sourced by tools/test.sh: a virtual X display for the tests labelled gui. Each run gets its own
# display so runs never collide. (The JACK server of the tests labelled jack is a CTest fixture:
# cmake/TorvaneJackServer.cmake.)
torvane_start_services() {
  TORVANE_SERVICE_PIDS=()
  if command -v Xvfb >/dev/null; then
    local display=$(( 50 + $$ % 400 ))
    Xvfb ":$display" -screen 0 1920x1200x24 -nolisten tcp >/tmp/torvane-xvfb-$$.log 2>&1 &
    TORVANE_SERVICE_PIDS+=($!)
    export DISPLAY=":$display"
    # Give it a moment to come up; the tests that need it wait on it too.
    sleep 1
  fi
}

torvane_stop_services() {
  local pid
  for pid in "${TORVANE_SERVICE_PIDS[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
}
