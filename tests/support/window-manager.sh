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
  kill -- -"$wm_pid" 2>/dev/null || kill "$wm_pid" 2>/dev/null || true
  # A window manager can hang in its own handler of the signal (fluxbox now and then deadlocks
  # there, and stayed behind its display): what of the group still runs after 5 s is killed.
  local end=$((SECONDS + 5))
  while _window_manager_group_runs "$wm_pid" && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
  kill -KILL -- -"$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=
}

# A process of the group runs (not a zombie, which waits only for its parent or init to reap it).
_window_manager_group_runs() {
  local pid stat
  for pid in $(pgrep -g "$1"); do
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
    stat=${stat##*) }
    [ "${stat%% *}" = Z ] || return 0
  done
  return 1
}
