#!/usr/bin/env bash
# Each build, as LV2 and as VST3, in Ardour: installed for a throw-away user as the README says,
# in a session on Ardour's dummy engine (no JACK, no display) with a MIDI track playing one of every
# kind of MIDI message through the plugin into Ardour's MIDI monitor. Checks what arrives after the
# plugin against the README's list for the format, then the saved state: a channel changed in the
# saved session must come back when the reloaded plugin's state is saved again.
#
#   ArdourHostTest.sh <build folder>
set -euo pipefail
build=$(cd "${1:?usage: ArdourHostTest.sh <build folder>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.config/ardour7/scripts"
cp "$here/ardour/torvane_test_generator.lua" "$HOME/.config/ardour7/scripts/"
"$root/tools/install-plugins.sh" "$build" >/dev/null
lua() { timeout 120 ardour7-lua "$@" 2>&1; }
# Ardour reads VST3 plugins from its scanner's cache, for bundles it has noted in its scan log; a
# bundle it still does not list is scanned once more.
for attempt in 1 2; do
  listed=$(lua "$here/ardour/list_plugins.lua" | grep PLUGIN || true)
  for bundle in "$HOME"/.vst3/Torvane*.vst3; do
    name=$(basename "$bundle" .vst3)
    grep -qP "^PLUGIN\t$name\t7$" <<<"$listed" && continue
    echo "scanning $name (attempt $attempt)"
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner "$bundle" 2>&1 | sed 's/^/  scanner: /'
  done
done

# What the README says each format monitors and passes on: LV2 everything but system exclusive;
# VST3 notes, polyphonic pressure, controllers and pitch bend (Ardour 7 delivers no program change,
# channel pressure, real-time or system-common message to a VST3 plugin).
declare -A expected=([LV2]="80 90 A0 B0 C0 D0 E0 F2 F8 FA" [VST3]="80 90 A0 B0 E0")

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

for name in x16 x8 x1; do
  for format in LV2 VST3; do
    session="$work/sessions/$name-$format"
    output=$(lua "$here/ardour/play_session.lua" "$session" "Torvane $name" "$format") || true
    arrived=$(sed -n 's/^ARRIVED //p' <<<"$output")
    if [ "$arrived" != "${expected[$format]}" ]; then
      fail "Torvane $name $format: after the plugin came '$arrived', not '${expected[$format]}'"
      tail -5 <<<"$output"
      continue
    fi
    saved=$(python3 "$here/plugin_state.py" "$session" get)
    python3 "$here/plugin_state.py" "$session" set 7
    resaved=$(lua "$here/ardour/resave_session.lua" "$session") || true
    [[ $resaved == *RESAVED* ]] || fail "Torvane $name $format: the session did not reload"
    restored=$(python3 "$here/plugin_state.py" "$session" get)
    if [ "$saved" != 1 ] || [ "$restored" != 7 ]; then
      fail "Torvane $name $format: saved channel $saved, changed to 7, reloaded plugin saved $restored"
      continue
    fi
    echo "ok   Torvane $name $format: $arrived; channel 7 restored"
  done
done
exit $((failures > 0))
