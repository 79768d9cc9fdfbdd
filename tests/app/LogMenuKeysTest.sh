#!/usr/bin/env bash
# The application as a person uses it, on the test display and JACK server: a keyboard plays, the
# stream log shows it, a row's context menu is opened and its "Copy" chosen with the pointer; then
# the window's keys work at once (I opens the input popover), without a click into the window.
#   LogMenuKeysTest.sh <Torvane binary>
set -euo pipefail
app=$1
config=$(mktemp -d)
app_pid=
keys_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$keys_pid" ] || kill "$keys_pid" 2>/dev/null || true
  rm -rf "$config"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$config

fail() {
  echo "FAIL: $*" >&2
  [ -s "$config/app.log" ] && { echo "the application printed:" >&2; cat "$config/app.log" >&2; }
  exit 1
}
key() { xdotool key "$1"; sleep 0.6; }
mapped_windows() { xwininfo -root -children | grep -c 'Torvane' || true; }
menu_geometry() { xwininfo -root -children | sed -n 's/.*"menu".* \([0-9]*x[0-9]*+[0-9]*+[0-9]*\) .*/\1/p' | head -n1; }

# A keyboard that plays middle C twice a second.
jack_midiseq "Test Keys" 24000 0 60 12000 >/dev/null 2>&1 &
keys_pid=$!
"$app" >"$config/app.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Torvane$' | head -n1) || fail "no window"
[ -n "$window" ] || fail "no window"
# It settles at its fitted size (a popover closes when the window moves under it).
sleep 3
xdotool windowfocus "$window"
sleep 0.3
# All Inputs, from the input popover; the log shown (its first showing is held back), then standby
# so that its rows stand still.
key i
key Down
key Return
sleep 1.5
key g
key space
eval "$(xdotool getwindowgeometry --shell "$window")"

# Down the log's column until a right-click meets a row and its menu opens.
x=$((X + WIDTH - 150))
geometry=
for y in $(seq $((Y + 60)) 10 $((Y + 400))); do
  xdotool mousemove "$x" "$y" click 3
  sleep 0.4
  geometry=$(menu_geometry)
  [ -z "$geometry" ] || break
done
[ -n "$geometry" ] || fail "no row's menu opened in the log"
read -r mw mh mx my <<<"$(echo "$geometry" | tr 'x+' '  ')"
xdotool mousemove $((mx + mw / 2)) $((my + mh / 2))
sleep 0.3
xdotool click 1
sleep 0.8
[ -z "$(menu_geometry)" ] || fail "the menu is still open after its item was clicked"
xclip -o -selection clipboard 2>/dev/null | grep -q 'Note' || fail "Copy put no row on the clipboard: $(xclip -o -selection clipboard 2>&1)"

before=$(mapped_windows)
key i
after=$(mapped_windows)
[ "$after" -gt "$before" ] || fail "I did not open the input popover after the menu closed (keyboard focus: $(xdotool getwindowfocus 2>&1))"
echo "ok: the keys work after the log's row menu"
