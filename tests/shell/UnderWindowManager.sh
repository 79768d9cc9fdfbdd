#!/usr/bin/env bash
# Runs a window test executable on a display of its own under a window manager, as a desktop runs
# the application: the window manager frames, stacks and focuses the windows, and answers their
# restacks with its own (metacity keeps the windows it does not manage, call-outs, above those it
# does). A stacking rule that loops against one of them fails here.
#   UnderWindowManager.sh <metacity|openbox|xfwm4|kwin_x11|fluxbox> <display number> <test executable> <arguments...>
set -euo pipefail
wm=$1
display=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
# shellcheck source=tests/support/window-manager.sh
source "$root/tests/support/window-manager.sh"
cleanup() {
  stop_window_manager
  "$root/tools/xvfb-test-server.sh" stop "$display" "$work/xvfb" >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$root/tools/xvfb-test-server.sh" start "$display" "$work/xvfb" >/dev/null
export DISPLAY=":$display"
start_window_manager "$wm" "$work"
"$@"
