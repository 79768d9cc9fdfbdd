#!/usr/bin/env bash
# Starts or stops the virtual X display of the tests labelled gui. CTest runs it as the setup and
# cleanup of the fixture "xvfb_display" (cmake/TorvaneDisplay.cmake).
#   xvfb-test-server.sh start|stop <display number> <state folder>
set -euo pipefail
action=$1
display=$2
state=$3
pidfile="$state/xvfb.pid"
log="$state/xvfb.log"
socket="/tmp/.X11-unix/X$display"

# shellcheck source=tools/test-server-common.sh
source "$(dirname "$0")/test-server-common.sh"

stop_server() { stop_started_process "$pidfile" Xvfb; }

# There is no window manager on the display. JUCE uses these atoms only if they exist, and a
# window manager would have interned them; without them it cannot open a window at all.
intern_window_manager_atoms() {
  local atom
  for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING \
      _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_WM_WINDOW_TYPE \
      _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _NET_WM_ALLOWED_ACTIONS \
      _NET_FRAME_EXTENTS _MOTIF_WM_HINTS; do
    DISPLAY=":$display" xprop -root -f "$atom" 8s -set "$atom" "" &&
      DISPLAY=":$display" xprop -root -remove "$atom"
  done
}

case $action in
start)
  mkdir -p "$state"
  stop_server # one left behind by an interrupted run
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
  fi
  # A lock whose server has gone (a killed run) is left to Xvfb, which replaces it.
  if [ -e "/tmp/.X$display-lock" ] && [ -d "/proc/$(tr -d ' ' <"/tmp/.X$display-lock")" ]; then
    echo "display :$display is taken by another X server (its lock: /tmp/.X$display-lock)" >&2
    exit 1
  fi
  # Detached, with every stream in the log, so CTest does not wait for it. -noreset keeps the
  # atoms interned below when the last client leaves.
  setsid Xvfb ":$display" -screen 0 2560x1440x24 -nolisten tcp -noreset >"$log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  for _ in $(seq 200); do
    if [ -S "$socket" ] && DISPLAY=":$display" xprop -root >/dev/null 2>&1; then
      intern_window_manager_atoms
      echo "Xvfb serves display :$display (pid $(cat "$pidfile"))"
      exit 0
    fi
    kill -0 "$(cat "$pidfile")" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb did not start on display :$display:" >&2
  cat "$log" >&2
  stop_server
  exit 1
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start|stop <display number> <state folder>" >&2
  exit 2
  ;;
esac
