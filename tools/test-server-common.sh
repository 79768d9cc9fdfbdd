# Sourced by the scripts that start and stop the test fixtures' servers (jack-test-server.sh,
# xvfb-test-server.sh), by jack-registry-tidy.sh and by the tests of the JACK fixture.

# process_runs <pid> [program]: the process runs (it is not a zombie: a server that ended waits,
# an orphan, for the machine's init to reap it), and is the named program if one is given.
process_runs() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  [ -z "${2:-}" ] || [ "$(cat "/proc/$1/comm" 2>/dev/null)" = "$2" ] || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# stop_started_process <pid file> <program> [seconds]: stops the process the file names, if it
# still runs that program (the pid may have been reused since), waiting up to the given seconds
# (5 by default) before SIGKILL, and removes the file.
stop_started_process() {
  local pidfile=$1 program=$2 grace=${3:-5} pid
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  rm -f "$pidfile"
  grep -q "$program" "/proc/$pid/cmdline" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq $((grace * 10))); do
    process_runs "$pid" || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

# JACK's metadata database of this user (shared by all the user's servers), and the file that names
# the database a test server made, by device and inode, so that the registry tidy removes no other.
jack_metadata() { echo "/dev/shm/jack_db-$(id -u)"; }
jack_metadata_marker() { echo "/dev/shm/torvane-jack-db-$(id -u)"; }
jack_metadata_identity() { stat -c %d:%i "$(jack_metadata)" 2>/dev/null || true; }
