# Sourced by the scripts that use the x8 editor in jalv.gtk3 on a virtual display of their own.
# Needs $root (the source folder) and $display; gives a work folder ($work, with jalv's output in
# $work/jalv.log) removed on exit with the display and jalv, and:
#   fail <message>            prints the message and jalv's last lines, and exits
#   wait_for <command...>     waits up to 20 s for the command to succeed
#   start_display             starts the display and a fresh home folder for it
#   start_openbox             starts openbox on the display and waits until it manages windows
#   start_jalv <arguments...> runs jalv.gtk3 with LV2_PATH=$lv2_folder from the work folder (where
#                             its file dialogs start), line-buffered, in a session of its own
#                             (tools/private-session.sh), and waits for its window
#   editor_window             the editor's window inside jalv's: "<id> <width> <height> <x> <y>"
#   wait_for_editor           waits for it and sets $editor, $width, $height and its place $ex $ey
#   focus                     the window that has the keyboard
#   at <x> <y>                moves the pointer to that point of the editor
#   picture "<w> <h> <x> <y>" a part of the editor's picture, as a checksum
#   differs_from_noted <part> that part differs from the checksum in $noted
#   holds_still <part>        that part shows the same twice, a tenth of a second apart
work=$(mktemp -d)
# shellcheck source=tests/support/window-manager.sh
source "$root/tests/support/window-manager.sh"
jalv_pid=
# Ends jalv and its session. jalv closes its JACK client as it ends, so the display it draws on stays
# until it has gone, and the next test on the JACK server starts after that: a client that loses its
# display and dies in the graph of the synchronous test server holds the server's cycles until the
# server has seen it go, seconds to a minute.
end_jalv() {
  [ -z "$jalv_pid" ] || end_process_group "$jalv_pid" 30
}
cleanup() {
  end_jalv
  stop_window_manager
  "$root/tools/xvfb-test-server.sh" stop "$display" "$work/xvfb" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/jalv.log" ] && { echo "jalv printed:" >&2; tail -20 "$work/jalv.log" >&2; }
  exit 1
}
wait_for() {
  for _ in $(seq 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
start_display() {
  "$root/tools/xvfb-test-server.sh" start "$display" "$work/xvfb" >/dev/null
  export DISPLAY=":$display"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  mkdir -p "$HOME"
}
start_openbox() {
  start_window_manager openbox "$work" || fail "openbox did not start"
}
start_jalv() {
  (cd "$work" && LV2_PATH="$lv2_folder" exec setsid stdbuf -oL -eL "$root/tools/private-session.sh" "$work/jalv-session" \
    jalv.gtk3 "$@" </dev/null >"$work/jalv.log" 2>&1) &
  jalv_pid=$!
  # A window that goes while xdotool walks the window tree (GTK's own, as jalv starts) ends its
  # search with an X error: a look that fails is taken again.
  local end=$((SECONDS + 30))
  toplevel=
  until [ -n "$toplevel" ]; do
    toplevel=$(xdotool search --onlyvisible --name '^Torvane x8$' 2>/dev/null | head -n1) || true
    [ -n "$toplevel" ] && break
    kill -0 "$jalv_pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ] || fail "jalv showed no window"
    sleep 0.05
  done
}
# The one inside jalv's window that another client (JUCE's connection) made.
editor_window() {
  local base=$((toplevel >> 21))
  xwininfo -tree -id "$toplevel" | sed -n 's/^ *\(0x[0-9a-f]*\) (has no name): ()  *\([0-9]*\)x\([0-9]*\)+.* +\([0-9-]*\)+\([0-9-]*\)$/\1 \2 \3 \4 \5/p' |
    while read -r id width height x y; do
      [ $((id >> 21)) -ne "$base" ] && [ "$width" -gt 400 ] && echo "$id $width $height $x $y"
    done | head -n1
}
wait_for_editor() {
  has_editor() { [ -n "$(editor_window)" ]; }
  wait_for has_editor || fail "no editor window inside jalv's"
  read -r editor width height ex ey <<<"$(editor_window)"
}
focus() { printf '0x%x' "$(xdotool getwindowfocus -f)"; }
at() { xdotool mousemove $((ex + $1)) $((ey + $2)); }
picture() {
  local width height x y
  read -r width height x y <<<"$1"
  import -window "$editor" -crop "${width}x$height+$x+$y" rgb:- 2>/dev/null | md5sum
}
differs_from_noted() { [ "$(picture "$1")" != "$noted" ]; }
holds_still() { local first; first=$(picture "$1"); sleep 0.1; [ "$(picture "$1")" = "$first" ]; }
