#!/usr/bin/env bash
# Runs a window test executable on a display of its own under a window manager, as a desktop runs
# the application: the window manager frames, stacks and focuses the windows, and answers their
# restacks with its own (metacity keeps the windows it does not manage, call-outs, above those it
# does). A stacking rule that loops against one of them fails here.
#   UnderWindowManager.sh <metacity|openbox|xfwm4> <display number> <test executable> <arguments...>
set -euo pipefail
wm=$1
display=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
wm_pid=
cleanup() {
  if [ -n "$wm_pid" ]; then
    # The whole group: xfwm4's session bus starts an accessibility bus, which outlived the session.
    kill -- -"$wm_pid" 2>/dev/null || kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  "$root/tools/xvfb-test-server.sh" stop "$display" "$work/xvfb" >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/wm.log" ] && { echo "the window manager printed:" >&2; cat "$work/wm.log" >&2; }
  exit 1
}
# The window manager has put up the window it names itself by (its check window).
managing() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$check" ] && xprop -id "$check" >/dev/null 2>&1
}

"$root/tools/xvfb-test-server.sh" start "$display" "$work/xvfb" >/dev/null
export DISPLAY=":$display"
# Each in a process group of its own, so that everything it starts ends with it.
case $wm in
metacity) setsid metacity --replace >"$work/wm.log" 2>&1 & ;;
openbox) setsid openbox --replace >"$work/wm.log" 2>&1 & ;;
# Xfce's reads its settings over a session bus.
xfwm4) setsid dbus-run-session -- xfwm4 --compositor=off --replace >"$work/wm.log" 2>&1 & ;;
*) fail "unknown window manager $wm" ;;
esac
wm_pid=$!
end=$((SECONDS + 30))
until managing; do
  kill -0 "$wm_pid" 2>/dev/null || fail "$wm ended"
  [ "$SECONDS" -lt "$end" ] || fail "$wm did not start within 30 s"
  sleep 0.05
done
"$@"
