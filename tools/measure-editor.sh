#!/usr/bin/env bash
# Measures what an open plugin editor costs: each LV2 build of the plugin in jalv.gtk3 with its
# editor shown on a private Xvfb display, beside the same build in the console jalv without an
# editor, on a private JACK server (dummy driver, 48 kHz / 128 frames): idle, and under a flood of
# 1,000 and 10,000 three-byte channel messages a second over all sixteen channels (midi_flood).
# Prints the host's CPU in percent of one core for each case, and the editor's extra cost.
#
# The column "X11 UI floor" shows what the host costs with the least an X11 editor can be: the same
# plugin in jalv.gtk3 at idle, showing the X11 UI floor (tools/measure_editor/X11UiFloor.cpp, an
# empty child window of the editor's size that does nothing) in place of the plugin's editor. On
# the editor's row it is that host's CPU; on the share row, its extra over the console jalv: the
# host's own cost of showing any X11 editor, for the idle column's share to be read against.
#
#   tools/measure-editor.sh [seconds per measurement, default 15] [build folder, default build]
#
# Needs the plugins, tools/measure_app/midi_flood and tools/measure_editor/x11_ui_floor built;
# installs what is missing (jalv, jackd2, Xvfb). Judges nothing: the numbers are read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
# Each host settles this long before its CPU is read: 3 s, or the measurement's own length in a
# brief run (CI's one-second run only checks that every host and editor comes up).
settle=$(( seconds < 3 ? seconds : 3 ))
build=${2:-build}
flood="$build/tools/measure_app/midi_flood"
floor_ui="$build/tools/measure_editor/x11_ui_floor.so"

# shellcheck source=tools/install-deps.sh
source tools/install-deps.sh
torvane_install_deps

[ -x "$flood" ] || { echo "missing $flood: build first" >&2; exit 1; }
[ -f "$floor_ui" ] || { echo "missing $floor_ui: build first" >&2; exit 1; }
# shellcheck source=tools/measure-common.sh
source tools/measure-common.sh
use_built_plugins "$build"
measure_begin
start_private_display 500 2560x1440
start_private_jack torvane-measure-editor

# The X11 UI floor, declared a second UI of each measured plugin in a bundle of this script's own.
mkdir -p "$work/lv2/x11_ui_floor.lv2"
{
  echo "@prefix lv2: <http://lv2plug.in/ns/lv2core#> ."
  echo "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> ."
  echo "<urn:torvane:measure:x11-ui-floor> a ui:X11UI ; lv2:binary <file://$(cd "$(dirname "$floor_ui")" && pwd)/x11_ui_floor.so> ;"
  echo "  lv2:requiredFeature ui:parent ; lv2:extensionData ui:idleInterface ."
  for build_name in x16 x8 x1; do echo "<$uri_base/$build_name> ui:ui <urn:torvane:measure:x11-ui-floor> ."; done
} >"$work/lv2/x11_ui_floor.lv2/manifest.ttl"
export LV2_PATH="$LV2_PATH:$work/lv2"

# The console jalv runs while its standard input stays open: a FIFO this script holds open.
mkfifo "$work/stdin"
exec {hold}<>"$work/stdin"

# The first MIDI input port of a JACK client.
midi_input() {
  jack_lsp -t -p "$1" | awk '
    /^[^ \t]/ { name = $0; next }
    /properties:/ { input = ($0 ~ /input/); next }
    /midi/ { if (input) { print name; exit } }'
}

# One measurement: a plugin in `host` (jalv, jalv.gtk3, or jalv.gtk3 showing the X11 UI floor in
# place of the plugin's editor: floor), fed `rate` messages a second (0: none). Prints the CPU, or
# "-" when the host or its editor did not come up. Each editor measured leaves its window's size in
# $work/editor_size, the size the floor is given next.
measure() { # host name uri rate
  local host=$1 name=$2 uri=$3 rate=$4 host_pid port="" shown=1
  if [ "$host" = jalv ]; then
    jalv -n "$name" "$uri" <"$work/stdin" >"$work/$name.log" 2>&1 &
  elif [ "$host" = floor ]; then
    TORVANE_FLOOR_UI_SIZE=$(cat "$work/editor_size" 2>/dev/null || echo 640x480) jalv.gtk3 -n "$name" -U urn:torvane:measure:x11-ui-floor "$uri" >"$work/$name.log" 2>&1 &
  else
    jalv.gtk3 -n "$name" "$uri" >"$work/$name.log" 2>&1 &
  fi
  host_pid=$!
  for _ in $(seq 150); do port=$(midi_input "$name"); [ -n "$port" ] && break; sleep 0.1; done
  if [ "$host" != jalv ]; then
    # The editor is open once a mapped window of the host has grown to the editor's size.
    shown=0
    for _ in $(seq 150); do
      local window size
      for window in $(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); if (s[1] >= 300 && s[2] >= 300) print $2 }')
        if [ -n "$size" ]; then
          shown=1
          [ "$host" = jalv.gtk3 ] && echo "$size" >"$work/editor_size"
        fi
      done
      [ $shown = 1 ] && break
      sleep 0.1
    done
  fi
  local flood_pid=""
  if [ -n "$port" ] && [ "$rate" -gt 0 ]; then
    "$flood" "$rate" "$port" >/dev/null 2>&1 &
    flood_pid=$!
  fi
  sleep "$settle"
  local before after
  before=$(cpu_seconds "$host_pid")
  sleep "$seconds"
  after=$(cpu_seconds "$host_pid")
  step="stopping $host with $name"
  if [ -n "$flood_pid" ]; then end_within 10 "$flood_pid" INT || true; fi
  end_within 10 "$host_pid" || true
  if [ -z "$port" ] || [ $shown = 0 ]; then
    echo "-"
  else
    awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (a - b) / s }'
  fi
}

printf "%-30s %9s %9s %9s %13s   (%% of one core, %ss each; - = did not come up)\n" \
  "plugin, host" "idle" "1k/s" "10k/s" "X11 UI floor" "$seconds"
# difference <with> <without>: their difference, or "-" when either did not come up.
difference() { awk -v e="$1" -v n="$2" 'BEGIN { if (e == "-" || n == "-") print "-"; else printf "%.1f", e - n }'; }
for build_name in x16 x8 x1; do
  uri="$uri_base/$build_name"
  declare -A figures=()
  rm -f "$work/editor_size"
  for host in jalv jalv.gtk3; do
    label="Torvane $build_name, $([ $host = jalv ] && echo "jalv, no editor" || echo "jalv.gtk3, editor")"
    printf "%-30s" "$label"
    for rate in 0 1000 10000; do
      figures[$host.$rate]=$(measure "$host" "torvane_editor_$build_name" "$uri" "$rate")
      printf " %9s" "${figures[$host.$rate]}"
    done
    if [ $host = jalv.gtk3 ]; then
      figures[floor]=$(measure floor "torvane_editor_$build_name" "$uri" 0)
      printf " %13s" "${figures[floor]}"
    fi
    echo
  done
  printf "%-30s" "  the editor's own share"
  for rate in 0 1000 10000; do printf " %9s" "$(difference "${figures[jalv.gtk3.$rate]}" "${figures[jalv.$rate]}")"; done
  printf " %13s\n" "$(difference "${figures[floor]}" "${figures[jalv.0]}")"
  unset figures
done
