#!/usr/bin/env bash
# The x8 editor in jalv.gtk3, used as a person does, on a display of its own with or without a window
# manager (openbox), with jalv's top-level window given the keyboard first (as a window manager's
# click leaves it): Settings -> Edit Channel Names, a click between channel 3's and channel 4's
# fields and "Qq" typed (which no field takes), a click into channel 1's name field and "Horn"
# typed, a click into channel 2's and "Keyz", Backspace, "s", Return; "Done", then a click on the
# pause toggle. Then the host's own shortcut: Ctrl+S with the pointer over the editor opens jalv's
# "Save State" dialog, where the state is saved; the names are read back from it. Each step waits
# for what the one before did to show (the window's keyboard, a changed part of the picture).
#
#   JalvTypingTest.sh <the "Torvane x8.lv2" bundle> <plugin URI> <display number> <openbox|bare>
set -euo pipefail
lv2_folder=$(cd "$(dirname "$1")" && pwd)
uri=$2
display=$3
mode=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$here/jalv-editor-session.sh"

start_display
[ "$mode" != openbox ] || start_openbox
start_jalv "$uri"

wait_for_editor
# The parts of the picture named below never animate.
# Runs the rest of the line, then waits for the part of the picture to change.
changing() {
  local part=$1
  shift
  noted=$(picture "$part")
  "$@"
  wait_for differs_from_noted "$part"
}
# A click, once the pointer's place shows its hover, that changes the part of the picture.
click_changing() {
  at "$1" "$2"
  wait_for holds_still "$3" || true
  changing "$3" xdotool click 1 || fail "a click at $1,$2 changed nothing there (${4:-})"
}
click() { at "$1" "$2"; xdotool click 1; }
painted() { [ "$(import -window "$editor" -crop 30x30+871+13 -format %k info: 2>/dev/null)" -gt 2 ]; }
editor_has_keyboard() { [ "$(focus)" = "$editor" ]; }
host_has_keyboard() { [ "$(focus)" != "$editor" ] && [ "$(focus)" != 0x1 ]; }

# Places in the x8 editor at its size (920 x 760): the settings button at the toolbar's right end,
# the settings sheet's "Edit Channel Names" row, the channel-name page's first two fields and the
# space between its third and fourth, "Done", and the pause toggle in the toolbar.
[ "$width" -eq 920 ] && [ "$height" -eq 760 ] || fail "the editor is ${width}x$height, not 920x760"
wait_for painted || fail "the editor painted nothing"
names_row="200 20 354 376"
first_field="150 20 160 123"
page_column="1 300 170 120"
pause="24 24 194 16"
xdotool windowfocus "$toplevel"
jalv_has_keyboard() { [ "$(xdotool getwindowfocus -f)" = "$toplevel" ]; }
wait_for jalv_has_keyboard || fail "jalv's window did not take the keyboard"

click_changing 886 28 "$names_row" "the settings sheet"
click_changing 454 386 "$first_field" "the channel names"
# A click between two fields gives none of them the keyboard, so jalv gets the keys typed next. A
# turn of the wheel then scrolls the page: once it shows, the click before it was handled too.
click 398 236
changing "$page_column" xdotool click 5 || fail "the channel names did not scroll"
host_has_keyboard || fail "a click between two fields took the keyboard from the host"
xdotool type --delay 40 Qq
changing "$page_column" xdotool click 4 || fail "the channel names did not scroll back"

click 398 133
wait_for editor_has_keyboard || fail "the editor's window did not take the keyboard for channel 1's field (focus: $(focus))"
xdotool type --delay 40 Horn
click 398 174
xdotool type --delay 40 Keyz
xdotool key BackSpace
xdotool type s
xdotool key Return
editor_has_keyboard || fail "the editor's window did not keep the keyboard for its text field (focus: $(focus))"
click_changing 748 43 "$names_row" "Done"
wait_for host_has_keyboard || fail "the keyboard stayed with the editor after its sheet closed"
click_changing 206 28 "$pause" "the pause toggle"
click_changing 206 28 "$pause" "the pause toggle, again"
host_has_keyboard || fail "a click on a toggle took the keyboard from the host"

# The keyboard went back to jalv's own focus window, so keys typed with the pointer over the editor
# reach jalv, with a window manager or without.
at 400 400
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
