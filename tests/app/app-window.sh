# Sourced by the scripts that run the application on the shared test display.
#   app_window <pid> <seconds>   prints the visible window "Torvane" of the application with that
#                                pid, once there is one; fails after the given seconds, or at once
#                                if the application has ended.
# Other tests' windows come and go on the display while xdotool walks the window tree, and an X
# error about one that went ends xdotool: a look that fails is taken again.
app_window() {
  local pid=$1 end=$((SECONDS + $2)) found
  while [ "$SECONDS" -lt "$end" ]; do
    found=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Torvane$' 2>/dev/null | head -n1) || true
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# end_app <pid>: ends the application if it still runs, as a user would (SIGINT), and for good
# after 10 s: one left running would hold its JACK client past the server's end.
end_app() {
  local pid=$1
  kill -INT "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}
