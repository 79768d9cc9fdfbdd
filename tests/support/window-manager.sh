# Sourced by the test scripts that run a window manager on their display ($DISPLAY):
#   start_window_manager <metacity|openbox|xfwm4|kwin_x11|fluxbox> <folder>
#       starts it in a session of its own under the folder (tools/private-session.sh: its home,
#       settings and session bus), in a process group of its own, its output in <folder>/wm.log;
#       sets wm_pid and waits up to 30 s until it manages windows. Returns 1, saying why, if not.
#   stop_window_manager
#       ends it with everything its session started (its bus, the services the bus started).
wm_pid=
_window_manager_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The window manager has put up the window it names itself by (its check window).
window_manager_manages() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$check" ] && xprop -id "$check" >/dev/null 2>&1
}

start_window_manager() { # window manager, folder
  local wm=$1 folder=$2 command
  case $wm in
    metacity) command=(metacity --replace) ;;
    openbox) command=(openbox --replace) ;;
    xfwm4) command=(xfwm4 --compositor=off --replace) ;;
    # Xvfb has no OpenGL to composite with.
    kwin_x11) command=(env KWIN_COMPOSE=N kwin_x11 --replace) ;;
    fluxbox) command=(fluxbox) ;;
    *) echo "unknown window manager $wm" >&2; return 1 ;;
  esac
  mkdir -p "$folder"
  setsid "$_window_manager_root/tools/private-session.sh" "$folder/session" "${command[@]}" >"$folder/wm.log" 2>&1 &
  wm_pid=$!
  local end=$((SECONDS + 30))
  until window_manager_manages; do
    if ! kill -0 "$wm_pid" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; then
      echo "$wm did not start within 30 s; it printed:" >&2
      cat "$folder/wm.log" >&2
      return 1
    fi
    sleep 0.05
  done
}

stop_window_manager() {
  [ -n "$wm_pid" ] || return 0
  # A window manager can hang in its own handler of the signal (fluxbox now and then deadlocks
  # there, and stayed behind its display): what of the group still runs after 5 s is killed.
  end_process_group "$wm_pid" 5
  wm_pid=
}

# end_process_group <pid> <seconds>: signals the process group the pid leads (the process alone when
# it leads none) to end, kills what of it still runs after the given seconds, and reaps the pid.
end_process_group() {
  kill -- -"$1" 2>/dev/null || kill "$1" 2>/dev/null || true
  local end=$((SECONDS + $2))
  while _process_group_runs "$1" && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
  kill -KILL -- -"$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# A process of the group runs (not a zombie, which waits only for its parent or init to reap it).
_process_group_runs() {
  local pid stat
  for pid in $(pgrep -g "$1"); do
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
    stat=${stat##*) }
    [ "${stat%% *}" = Z ] || return 0
  done
  return 1
}
