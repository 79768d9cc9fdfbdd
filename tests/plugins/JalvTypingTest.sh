#!/usr/bin/env bash
# The x8 editor in jalv.gtk3, used as a person does, on a display of its own with or without a window
# manager (openbox): Settings -> Edit Channel Names, a click into channel 1's name field and "Horn"
# typed, a click into channel 2's and "Keyz", Backspace, "s", Return; "Done", then a click on the
# pause toggle. Then the host's own shortcut: Ctrl+S (the pointer still over the editor) opens
# jalv's "Save State" dialog, where the state is saved; the names are read back from it.
#
#   JalvTypingTest.sh <the "Torvane x8.lv2" bundle> <plugin URI> <display number> <openbox|bare>
set -euo pipefail
lv2_folder=$(dirname "$1")
uri=$2
display=$3
mode=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
jalv_pid=
wm_pid=
cleanup() {
  [ -z "$jalv_pid" ] || kill "$jalv_pid" 2>/dev/null || true
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  "$root/tools/xvfb-test-server.sh" stop "$display" "$work/xvfb" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($mode): $*" >&2
  [ -s "$work/jalv.log" ] && { echo "jalv printed:" >&2; tail -20 "$work/jalv.log" >&2; }
  exit 1
}
# Waits up to 20 s for a command to succeed.
wait_for() {
  for _ in $(seq 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

"$root/tools/xvfb-test-server.sh" start "$display" "$work/xvfb" >/dev/null
export DISPLAY=":$display"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
if [ "$mode" = openbox ]; then
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_for sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "openbox did not start"
fi

# From the work folder, which jalv's file dialogs then start in.
(cd "$work" && exec env LV2_PATH="$lv2_folder" jalv.gtk3 "$uri" </dev/null >"$work/jalv.log" 2>&1) &
jalv_pid=$!
toplevel=$(timeout 30 xdotool search --sync --onlyvisible --name '^Torvane x8$' | head -n1) || fail "jalv showed no window"

# The editor's own window: the one inside jalv's window that another client (JUCE's connection) made.
editor_window() {
  local base=$((toplevel >> 21))
  xwininfo -tree -id "$toplevel" | sed -n 's/^ *\(0x[0-9a-f]*\) (has no name): ()  *\([0-9]*\)x\([0-9]*\)+.* +\([0-9-]*\)+\([0-9-]*\)$/\1 \2 \3 \4 \5/p' |
    while read -r id width height x y; do
      [ $((id >> 21)) -ne "$base" ] && [ "$width" -gt 400 ] && echo "$id $width $height $x $y"
    done | head -n1
}
has_editor() { [ -n "$(editor_window)" ]; }
wait_for has_editor || fail "no editor window inside jalv's"
sleep 1 # the editor paints its first frames
read -r editor width height ex ey <<<"$(editor_window)"
focus() { printf '0x%x' "$(xdotool getwindowfocus -f)"; }
at() { xdotool mousemove $((ex + $1)) $((ey + $2)); }
click() { at "$1" "$2"; xdotool click 1; sleep 0.6; }

# Places in the x8 editor at its size (920 x 760): the settings button at the toolbar's right end,
# the settings sheet's "Edit Channel Names" row, the channel-name page's first two fields, "Done",
# and the pause toggle in the toolbar.
[ "$width" -eq 920 ] && [ "$height" -eq 760 ] || fail "the editor is ${width}x$height, not 920x760"
click 886 28
click 454 386
click 398 133
xdotool type --delay 40 Horn
click 398 174
xdotool type --delay 40 Keyz
xdotool key BackSpace
xdotool type s
xdotool key Return
sleep 0.3
[ "$(focus)" = "$editor" ] || fail "the editor's window did not take the keyboard for its text field (focus: $(focus))"
click 748 43
[ "$(focus)" != "$editor" ] || fail "the keyboard stayed with the editor after its sheet closed"
click 206 28
click 206 28
[ "$(focus)" != "$editor" ] || fail "a click on a toggle took the keyboard from the host"

# Under a window manager the host's window has the keyboard, and keys typed over the editor reach
# the host. Without one, the keyboard follows the pointer: keys typed over the editor go to the
# editor's window, so the shortcut is typed over jalv's menu bar.
if [ "$mode" = openbox ]; then at 400 400; else at 100 -10; fi
xdotool key ctrl+s
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Save State$' | head -n1) ||
  fail "Ctrl+S did not reach jalv (keyboard focus: $(focus))"
[ "$mode" = openbox ] || xdotool windowfocus "$dialog"
dialog_has_keyboard() { [ "$(xdotool getwindowfocus)" = "$dialog" ]; }
wait_for dialog_has_keyboard || fail "jalv's dialog did not get the keyboard"
xdotool type --delay 20 saved
# GTK's file dialog takes a Return that comes while it is still busy with the typed name as nothing.
dialog_open() { xdotool search --onlyvisible --name '^Save State$' >/dev/null; }
for _ in $(seq 20); do
  dialog_open || break
  xdotool key Return
  sleep 0.5
done
wait_for test -s "$work/saved/state.ttl" || fail "jalv saved no state"
labels=$(python3 "$here/plugin_state.py" "$work/saved" labels)
[ "$labels" = '{"1":"Horn","2":"Keys"}' ] || fail "the saved names are $labels, not Horn and Keys"
echo "ok ($mode): the names typed into the editor were saved by jalv: $labels"
