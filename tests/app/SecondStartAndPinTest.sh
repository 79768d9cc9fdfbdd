#!/usr/bin/env bash
# The application on a display of its own, under a window manager (openbox, metacity) or without one
# (bare), as a person meets it:
# - starting it again while it runs prints "Torvane is already running.", ends with status 0 and
#   brings the running window back: restored, in front and with the keyboard, when it was covered
#   by another window, minimised, or on another workspace;
# - the window manager's "always on top" (wmctrl, as its window menu does it) is the pin's state:
#   unticked or ticked there, the pin and its setting follow and the window keeps the state chosen;
#   P still pins and unpins.
# Every step waits for what it needs to have happened (with a generous deadline), never for a set
# time: a busy machine only makes it slower.
#   SecondStartAndPinTest.sh <Torvane binary> <display number> <openbox|metacity|bare>
set -euo pipefail
app=$1
display=$2
mode=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
# shellcheck source=tests/support/window-manager.sh
source "$root/tests/support/window-manager.sh"
app_pid=
cover_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$cover_pid" ] || kill "$cover_pid" 2>/dev/null || true
  stop_window_manager
  "$root/tools/xvfb-test-server.sh" stop "$display" "$work/xvfb" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($mode): $*" >&2
  [ -s "$work/app.log" ] && { echo "the application printed:" >&2; tail -20 "$work/app.log" >&2; }
  exit 1
}
window=
window_state() { [ -z "$window" ] || xprop -id "$window" WM_STATE _NET_WM_STATE _NET_WM_DESKTOP 2>&1 | grep -v 'icon window' | tr -s '\t\n' '  '; }
# Waits up to 20 s for a command to succeed; fails naming what it waited for otherwise.
wait_for() { # what command...
  local what=$1
  shift
  local end=$((SECONDS + 20))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || fail "waited 20 s for $what (window state: $(window_state))"
    sleep 0.05
  done
}

"$root/tools/xvfb-test-server.sh" start "$display" "$work/xvfb" >/dev/null
export DISPLAY=":$display"
# The settings and the running instance's folder of this run alone.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
case $mode in
  openbox | metacity) start_window_manager "$mode" "$work" || fail "no window manager" ;;
  bare) ;;
  *) fail "unknown mode" ;;
esac
if [ -n "$wm_pid" ]; then
  # Asked until it holds: a window manager still starting may set its own number afterwards.
  wait_for "two workspaces" sh -c "wmctrl -n 2 && xprop -root _NET_NUMBER_OF_DESKTOPS | grep -q '= 2'"
fi

# A window that goes while xdotool looks through the windows ends its search: look again.
find_window() { # name
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}
has_window() { [ -n "$(find_window "$1")" ]; }

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for "the window" has_window Torvane
window=$(find_window Torvane)

has_state() { xprop -id "$window" _NET_WM_STATE | grep -q "$1"; }
# Shown by the window manager (without one, a window is never minimised).
is_normal() {
  [ -z "$wm_pid" ] || { xprop -id "$window" WM_STATE | grep -q 'window state: Normal' && ! has_state _NET_WM_STATE_HIDDEN; }
}
is_minimised() { xprop -id "$window" WM_STATE | grep -q 'window state: Iconic'; }
is_focused() { [ "$(xdotool getwindowfocus)" = "$window" ]; }
# The window manager's stacking list, or without one the root window's children, top last.
top_window() {
  if [ -n "$wm_pid" ]; then
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*[ ,]//'
  else
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r id; do
      xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id" && break
    done
  fi
}
is_in_front() { [ $(($(top_window))) -eq "$window" ]; }
is_shown_to_the_user() { is_normal && is_focused && is_in_front; }
on_shown_workspace() {
  [ "$(xprop -id "$window" _NET_WM_DESKTOP | sed 's/.*= //')" = "$(xprop -root _NET_CURRENT_DESKTOP | sed 's/.*= //')" ]
}
pin_setting() { sed -n 's/.*"Torvane.pinWindow": *\([a-z]*\).*/\1/p' "$XDG_CONFIG_HOME/Torvane/defaults.json" 2>/dev/null; }
pinned() { [ "$(pin_setting)" = true ]; }
unpinned() { [ "$(pin_setting)" = false ]; }

start_again() { # what it was
  local status=0 printed
  printed=$(timeout 20 "$app" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "the second start ($1) ended with status $status: $printed"
  [ "$printed" = "Torvane is already running." ] || fail "the second start ($1) printed: $printed"
  kill -0 "$app_pid" 2>/dev/null || fail "the first start ended"
  wait_for "the window shown after a second start ($1)" is_shown_to_the_user
}

wait_for "the window shown" is_in_front
[ -z "$wm_pid" ] || wait_for "the window mapped by the window manager" is_normal

# Covered by another window that has the keyboard.
xmessage -name cover -geometry 1400x900+0+0 "a covering window" 2>/dev/null &
cover_pid=$!
wait_for "the covering window" has_window cover
cover=$(find_window cover)
[ -n "$wm_pid" ] || xdotool windowfocus "$cover"
wait_for "the covering window to have the keyboard" sh -c "[ \"\$(xdotool getwindowfocus)\" = $cover ]"
start_again covered

if [ -n "$wm_pid" ]; then
  xdotool windowminimize "$window"
  wait_for "the window minimised" is_minimised
  start_again minimised

  wmctrl -i -r "$window" -t 1
  wait_for "the window on the other workspace" sh -c "xprop -id $window _NET_WM_DESKTOP | grep -q '= 1'"
  start_again "on another workspace"
  on_shown_workspace || fail "the window is not on the workspace shown: $(window_state)"

  # P pins: the window manager keeps it above.
  xdotool key p
  wait_for "P to pin" pinned
  wait_for "the window kept above" has_state _NET_WM_STATE_ABOVE
  # The window manager's menu unticks "always on top": the pin follows, the state stays off.
  wmctrl -i -r "$window" -b remove,above
  wait_for "the pin to follow the window manager's menu (off)" unpinned
  ! has_state _NET_WM_STATE_ABOVE || fail "the window is kept above again: $(window_state)"
  # And ticks it.
  wmctrl -i -r "$window" -b add,above
  wait_for "the pin to follow the window manager's menu (on)" pinned
  has_state _NET_WM_STATE_ABOVE || fail "the window is no longer kept above: $(window_state)"
  # Minimised and shown again, it stays pinned and above.
  xdotool windowminimize "$window"
  wait_for "the window minimised" is_minimised
  start_again "minimised, pinned"
  pinned || fail "the pin was dropped by a minimise"
  wait_for "the window kept above after a minimise" has_state _NET_WM_STATE_ABOVE
  # P unpins.
  xdotool key p
  wait_for "P to unpin" unpinned
  wait_for "the window no longer kept above" sh -c "! xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
  pinned && fail "the pin came back after P"
fi

kill -INT "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the application ended with status $status"
echo "ok ($mode)"
