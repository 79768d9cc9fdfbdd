#!/usr/bin/env bash
# The x8 editor in jalv.gtk3 on a display of its own, with a window manager (openbox) or without:
# Settings -> Edit Channel Names, a click into channel 1's name field, then a right-click on it opens
# the field's menu at once (a menu is a top-level window of the editor's client that no window
# manager stacks, painted over what was beside the pointer). Escape closes it; the field keeps the keyboard, and a second right-click opens it
# again.
#
#   JalvFieldMenuTest.sh <the "Torvane x8.lv2" bundle> <plugin URI> <display number> <openbox|bare>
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
click_changing() {
  at "$1" "$2"
  wait_for holds_still "$3" || true
  noted=$(picture "$3")
  xdotool click 1
  wait_for differs_from_noted "$3" || fail "a click at $1,$2 changed nothing there ($4)"
}
painted() { [ "$(import -window "$editor" -crop 30x30+871+13 -format %k info: 2>/dev/null)" -gt 2 ]; }
editor_has_keyboard() { [ "$(focus)" = "$editor" ]; }

# The shown top-level windows of the editor's client that no window manager stacks: its menus.
menus() {
  local base=$((editor >> 21)) id
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    [ $((id >> 21)) -eq "$base" ] || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
  done
}
# A menu is shown once it is on the screen, painted: the screen beside the pointer (where the menu
# opens) no longer shows what it showed before the right-click.
beside_pointer() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  import -window root -crop "60x60+$((X + 8))+$((Y + 8))" rgb:- 2>/dev/null | md5sum
}
menu_shown() { [ -n "$(menus)" ] && [ "$(beside_pointer)" != "$before_menu" ]; }
no_menu_shown() { [ -z "$(menus)" ]; }
# The menu's first item ("Cut") is where the right-click was, one row down: it stays open without
# a pointer move.
right_click_opens_menu() {
  before_menu=$(beside_pointer)
  xdotool click 3
  wait_for menu_shown
}

[ "$width" -eq 920 ] && [ "$height" -eq 760 ] || fail "the editor is ${width}x$height, not 920x760"
wait_for painted || fail "the editor painted nothing"
names_row="200 20 354 376"
first_field="150 20 160 123"
click_changing 886 28 "$names_row" "the settings sheet"
click_changing 454 386 "$first_field" "the channel names"

at 398 133
xdotool click 1
wait_for editor_has_keyboard || fail "the editor's window did not take the keyboard for channel 1's field (focus: $(focus))"
right_click_opens_menu || fail "the first right-click on channel 1's field opened no menu (focus: $(focus))"
xdotool key Escape
wait_for no_menu_shown || fail "Escape left the field's menu open"
wait_for editor_has_keyboard || fail "the field did not keep the keyboard once its menu closed (focus: $(focus))"
right_click_opens_menu || fail "a right-click after the menu closed opened no menu (focus: $(focus))"
xdotool key Escape
wait_for no_menu_shown || fail "Escape left the field's second menu open"
echo "ok ($mode): the first right-click on the clicked field opened its menu"
