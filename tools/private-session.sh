#!/usr/bin/env bash
# Runs a desktop program that a test starts (a window manager, a GTK host) in a session of its own:
# a home and XDG folders under the given folder and a D-Bus session bus of its own, which ends with
# the program. Window managers and GTK keep their settings through that bus (metacity stores its
# workspace count with GSettings, which dconf writes over the bus): on the person's own bus they
# would change that person's desktop, and without a bus their writes never land.
#   private-session.sh <folder> <program> [arguments...]
# Started with setsid, everything the session starts (the bus, the services it activates) is in the
# program's process group, so the test ends it all with one signal to that group.
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"/{home,config,data,cache,state,runtime}
chmod 700 "$folder/runtime"
export HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" \
  XDG_CACHE_HOME="$folder/cache" XDG_STATE_HOME="$folder/state" XDG_RUNTIME_DIR="$folder/runtime"
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_SESSION_ID XDG_SESSION_COOKIE AT_SPI_BUS_ADDRESS
exec dbus-run-session -- "$@"
