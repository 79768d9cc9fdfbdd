#!/usr/bin/env bash
# The application as a person uses it, on the test display and JACK server: a keyboard plays, the
# stream log shows it, a row's context menu is opened and its "Copy" chosen with the pointer; then
# the window's keys work at once (I opens the input popover), without a click into the window.
# Every step waits for what it needs to have happened (with a generous deadline), never for a set
# time: a busy machine only makes it slower.
#   LogMenuKeysTest.sh <Torvane binary>
set -euo pipefail
app=$1
config=$(mktemp -d)
app_pid=
keys_pid=
cleanup() {
  [ -z "$app_pid" ] || end_app "$app_pid"
  [ -z "$keys_pid" ] || kill "$keys_pid" 2>/dev/null || true
  rm -rf "$config"
}
trap cleanup EXIT
# shellcheck source=tests/app/app-window.sh
source "$(dirname "$0")/app-window.sh"
export XDG_CONFIG_HOME=$config
# A folder of its own for the running instance, so that no other run of the application counts.
export XDG_RUNTIME_DIR=$config/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "FAIL: $*" >&2
  [ -s "$config/app.log" ] && { echo "the application printed:" >&2; cat "$config/app.log" >&2; }
  exit 1
}
# Waits up to SECONDS for COMMAND to succeed; fails naming WHAT it waited for otherwise.
wait_for() { # seconds what command...
  local seconds=$1 what=$2
  shift 2
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "waited ${seconds} s for $what (keyboard focus: $(focused))"
    sleep 0.05
  done
}
focused() { xdotool getwindowfocus 2>/dev/null || echo none; }
menu_geometry() { xwininfo -root -children | sed -n 's/.*"menu".* \([0-9]*x[0-9]*+[0-9]*+[0-9]*\) .*/\1/p' | head -n1; }
menu_open() { [ -n "$(menu_geometry)" ]; }
menu_gone() { [ -z "$(menu_geometry)" ]; }
export -f menu_geometry menu_open
# The window's place and size have stayed the same for two seconds.
last_geometry=
same_since=0
settled() {
  local now
  now=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -d '\n')
  if [ "$now" != "$last_geometry" ]; then
    last_geometry=$now
    same_since=$SECONDS
    return 1
  fi
  [ $((SECONDS - same_since)) -ge 2 ]
}
window_has_keyboard() { [ "$(focused)" = "$window" ]; }
# A window of the application's other than the main one (a popover) has the keyboard.
popover_has_keyboard() {
  local focus
  focus=$(focused)
  [ "$focus" != "$window" ] && xprop -id "$focus" WM_CLASS 2>/dev/null | grep -q '"Torvane"'
}
listening() { jack_lsp -c 'Test Keys:out' 2>/dev/null | grep -q '^ *Torvane'; }
copied() { xclip -o -selection clipboard 2>/dev/null | grep -q 'Note'; }

# A keyboard that plays middle C twice a second.
jack_midiseq "Test Keys" 24000 0 60 12000 >/dev/null 2>&1 &
keys_pid=$!
"$app" >"$config/app.log" 2>&1 &
app_pid=$!
window=$(app_window "$app_pid" 60) || fail "no window"
# It settles at its fitted size (a popover closes when the window moves under it).
wait_for 30 "the window to settle at its size" settled
xdotool windowfocus "$window"
wait_for 30 "the window to take the keyboard" window_has_keyboard
# All Inputs, from the input popover; then the log shown.
xdotool key i
wait_for 30 "the input popover" popover_has_keyboard
xdotool key Down Return
wait_for 30 "the input popover to close" window_has_keyboard
wait_for 30 "Torvane to listen to the keyboard" listening
# The log shown: the window widens to take it in, as far as the screen lets it.
xdotool key g
last_geometry=
wait_for 30 "the window to settle with the log shown" settled

# Down the log's column until a right-click meets a row and its menu opens. Rows come with the
# keyboard's notes, and a click on empty ground opens nothing: the walk starts again from the top,
# giving each click twice as long to open a menu as the walk before, until the deadline. A busy
# application may open a click's menu only after the next click was sent: a menu counts only where
# it opened at the last click (a menu opens with its top at the pointer), and one that opened
# elsewhere is closed with Escape before the walk goes on. Each walk takes the window's place and
# size afresh, in case it had not yet widened for the log (the log is the window's right column).
geometry=
patience=0.4
end=$((SECONDS + 90))
clicks=0
late_menus=()
while [ -z "$geometry" ] && [ "$SECONDS" -lt "$end" ]; do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x=$((X + WIDTH - 150))
  for y in $(seq $((Y + 60)) 10 $((Y + 400))); do
    xdotool mousemove "$x" "$y" click 3
    clicks=$((clicks + 1))
    [ "$SECONDS" -lt "$end" ] || break
    if timeout "$patience" bash -c 'until menu_open; do sleep 0.05; done'; then
      geometry=$(menu_geometry)
      read -r _ _ _ menu_y <<<"$(echo "$geometry" | tr 'x+' '  ')"
      [ $((menu_y - y)) -le 5 ] && [ $((y - menu_y)) -le 5 ] && break
      late_menus+=("at $menu_y after a click at $y")
      geometry=
      # It stays open until dismissed.
      xdotool key Escape
      wait_for 30 "the menu of an earlier click to close after Escape" menu_gone
    fi
  done
  patience=$(echo "$patience * 2" | bc)
done
if [ -z "$geometry" ]; then
  shot="$(pwd)/log-row-menu-failure.png"
  import -window root "$shot" 2>/dev/null || shot="(none: import failed)"
fi
[ -n "$geometry" ] ||
  fail "the screen: $shot; no row's menu opened in the log: $clicks clicks down x $x from y $((Y + 60)); menus that opened where an earlier click was: ${#late_menus[@]} (${late_menus[*]:0:5}); the window: $(xdotool getwindowgeometry "$window" 2>&1 | tr '\n' ' '); Torvane connected to: $(jack_lsp -c 'Test Keys:out' 2>&1 | tr '\n' ' ')"
read -r mw mh mx my <<<"$(echo "$geometry" | tr 'x+' '  ')"
xdotool mousemove $((mx + mw / 2)) $((my + mh / 2))
# A menu takes no click in its first quarter second (a bound on the menu's own clock, which no
# slowness of the machine shortens).
sleep 0.3
xdotool click 1
wait_for 30 "the menu to close after its item was clicked" menu_gone
wait_for 30 "Copy to put the row on the clipboard" copied

wait_for 30 "the window to take the keyboard back after the menu" window_has_keyboard
xdotool key i
wait_for 30 "I to open the input popover after the menu closed" popover_has_keyboard
echo "ok: the keys work after the log's row menu ($clicks clicks for it; menus that opened where an earlier click was: ${#late_menus[@]})"
