#!/usr/bin/env bash
# What the x8 LV2 build tells its host about the state it saves, read from jalv's dump of what the
# plugin sends (-d): jalv restores a saved state (channel 8 named, vertical layout) as it starts,
# which the plugin tells nothing; clicks on pause (not saved) tell nothing either; a click on the
# layout button and one on the order button, changes saved with the project, send one
# state:StateChanged each.
#
#   JalvStateChangedTest.sh <the "Torvane x8.lv2" bundle> <plugin URI> <display number>
set -euo pipefail
lv2_folder=$(cd "$(dirname "$1")" && pwd)
uri=$2
display=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

source "$here/jalv-editor-session.sh"

# The state another session saved, as jalv keeps it: our JSON, in JUCE's base64, as the string
# property JUCE's wrapper restores.
mkdir -p "$work/saved"
encoded=$(python3 - "$here" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from plugin_state import juce_encode
print(juce_encode(b'{"selectedMonitorChannel":1,"monitorSettings":'
                  b'{"multiChannelLayout":"vertical","channelLabels":{"8":"Zz"}}}'))
EOF
)
cat >"$work/saved/manifest.ttl" <<EOF
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .

<state.ttl> a pset:Preset ; lv2:appliesTo <$uri> ; rdfs:seeAlso <state.ttl> .
EOF
cat >"$work/saved/state.ttl" <<EOF
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .

<> a pset:Preset ;
  lv2:appliesTo <$uri> ;
  state:state [ <$uri:StateString> "$encoded" ] .
EOF

start_display
start_jalv -d -l "$work/saved" "$uri"  # -d: the dump
has_editor() { [ -n "$(editor_window)" ]; }
wait_for has_editor || fail "no editor window inside jalv's"
read -r _ _ _ ex ey <<<"$(editor_window)"
state_changes() { grep -c 'ext/state#StateChanged>' "$work/jalv.log" || true; }
has_state_changes() { [ "$(state_changes)" -ge "$1" ]; }
click() { xdotool mousemove $((ex + $1)) $((ey + $2)) sleep 0.1 click 1; }

# Places in the x8 editor at its size (920 x 760): the pause toggle, the layout button and the
# order button. Counted step by step: the plugin sends in order, so a notice that comes late from
# one step is counted in the next, which then has two (or the total, three).
wait_for grep -q 'a patch:Get' "$work/jalv.log" || fail "the editor's UI did not start talking to the plugin"
click 206 28
click 206 28
restored=$(state_changes)
[ "$restored" -eq 0 ] || fail "jalv's restore and two pauses sent $restored state:StateChanged, not none"
click 722 29
wait_for has_state_changes 1 || fail "a layout change sent no state:StateChanged"
laid_out=$(state_changes)
[ "$laid_out" -eq 1 ] || fail "a layout change sent $laid_out state:StateChanged, not one"
click 820 29
wait_for has_state_changes 2 || fail "an order change sent no state:StateChanged"
[ "$(state_changes)" -eq 2 ] || fail "an order change sent $(($(state_changes) - laid_out)) state:StateChanged, not one"
echo "ok: jalv's restore and the pauses sent nothing, a layout and an order change one state:StateChanged each"
