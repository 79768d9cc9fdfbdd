# Sourced by tools/test.sh: a private JACK server (dummy driver) and a virtual X display for the
# tests labelled jack and gui. Each run gets its own server name and display so runs never collide.
torvane_start_services() {
  TORVANE_SERVICE_PIDS=()
  export JACK_DEFAULT_SERVER="torvane-test-$$"
  export JACK_NO_AUDIO_RESERVATION=1
  if command -v jackd >/dev/null; then
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 >/tmp/torvane-jackd-$$.log 2>&1 &
    TORVANE_SERVICE_PIDS+=($!)
  fi
  if command -v Xvfb >/dev/null; then
    local display=$(( 50 + $$ % 400 ))
    Xvfb ":$display" -screen 0 1920x1200x24 -nolisten tcp >/tmp/torvane-xvfb-$$.log 2>&1 &
    TORVANE_SERVICE_PIDS+=($!)
    export DISPLAY=":$display"
  fi
  # Give both a moment to come up; the tests that need them wait on them too.
  command -v jack_wait >/dev/null && jack_wait -w -t 10 >/dev/null 2>&1 || sleep 1
}

torvane_stop_services() {
  local pid
  for pid in "${TORVANE_SERVICE_PIDS[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
}
