# Sourced by the scripts that start and stop the test fixtures' servers (jack-test-server.sh,
# xvfb-test-server.sh).

# stop_started_process <pid file> <program>: stops the process the file names, if it still runs
# that program (the pid may have been reused since), waiting up to 5 seconds before SIGKILL, and
# removes the file.
stop_started_process() {
  local pidfile=$1 program=$2 pid
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  rm -f "$pidfile"
  grep -q "$program" "/proc/$pid/cmdline" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}
