#!/usr/bin/env bash
# The window managers that the window tests start keep to a session of their own. Run from inside a
# person's desktop session (a session bus, a home and dconf settings of that person's), each one,
# started as the window tests start it and asked for two workspaces as they ask, gets its two
# workspaces and leaves the person's settings, home and session as they were.
#   DesktopSessionUntouchedTest.sh <display number> <window manager...>
set -euo pipefail
display=$1
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
bus_pid=
cleanup() {
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
wait_for() { # what command...
  local what=$1
  shift
  local end=$((SECONDS + 20))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || fail "waited 20 s for $what"
    sleep 0.05
  done
}

# Without dconf, GSettings keeps settings in memory: no window manager could write a person's.
if ! compgen -G "/usr/lib/*/gio/modules/libdconfsettings.so" >/dev/null; then
  echo "dconf's settings backend is not available on this machine (Debian package dconf-gsettings-backend)"
  exit 77
fi

# The person's desktop session, with a workspace count of four in their settings.
person=$work/person
mkdir -p "$person"/{home,config,data,cache,state,runtime}
chmod 700 "$person/runtime"
export HOME="$person/home" XDG_CONFIG_HOME="$person/config" XDG_DATA_HOME="$person/data" \
  XDG_CACHE_HOME="$person/cache" XDG_STATE_HOME="$person/state" XDG_RUNTIME_DIR="$person/runtime"
unset DBUS_SESSION_BUS_ADDRESS
# The bus stays this script's child and ends with it, even when the script is killed (a timeout).
setpriv --pdeathsig KILL dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" &
bus_pid=$!
wait_for "the person's session bus" test -s "$work/bus-address"
read -r DBUS_SESSION_BUS_ADDRESS <"$work/bus-address"
export DBUS_SESSION_BUS_ADDRESS
workspaces() { gsettings get org.gnome.desktop.wm.preferences num-workspaces; }
gsettings set org.gnome.desktop.wm.preferences num-workspaces 4
wait_for "the person's settings to be stored" test -s "$XDG_CONFIG_HOME/dconf/user"
[ "$(workspaces)" = 4 ] || fail "the person's workspace count reads $(workspaces), not 4"

snapshot() { (cd "$person" && find . -path ./runtime -prune -o -type f -print0 | sort -z | xargs -0r sha256sum); }
before=$(snapshot)

for wm in "$@"; do
  # As the window tests start it, with a command that asks for two workspaces and waits for them.
  "$root/tests/shell/UnderWindowManager.sh" "$wm" "$display" bash -c '
    end=$((SECONDS + 20))
    until wmctrl -n 2 && xprop -root _NET_NUMBER_OF_DESKTOPS | grep -q "= 2"; do
      [ "$SECONDS" -lt "$end" ] || { echo "waited 20 s for two workspaces" >&2; exit 1; }
      sleep 0.05
    done' || fail "$wm did not give two workspaces"
  [ "$(workspaces)" = 4 ] || fail "$wm changed the person's workspace count to $(workspaces)"
  after=$(snapshot)
  [ "$after" = "$before" ] || fail "$wm changed the person's files: $(diff <(echo "$before") <(echo "$after") || true)"
done
echo "each window manager kept to its own session: $*"
