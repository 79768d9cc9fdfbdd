#!/usr/bin/env bash
# Builds the Torvane application and starts it. On a fresh Debian 12 machine it first installs the
# packages the build needs. Before starting it says which MIDI service the application will use: a
# running JACK server, else the ALSA sequencer; with neither the window still opens, showing that no
# MIDI input is available.
#
#   tools/run.sh [arguments for Torvane]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# shellcheck source=tools/install-deps.sh
source tools/install-deps.sh
torvane_install_deps build

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/torvane-ccache}
build="$root/build-app"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${TORVANE_JOBS:-$(nproc)}" --target Torvane

if command -v jack_lsp >/dev/null 2>&1 && jack_lsp >/dev/null 2>&1; then
  echo "MIDI: the running JACK server (Torvane's ports appear as \"Torvane Client\")."
elif [ -e /dev/snd/seq ]; then
  echo "MIDI: the ALSA sequencer (Torvane appears as \"Torvane Client\"; see aconnect -l)."
else
  echo "MIDI: no JACK server is running and there is no ALSA sequencer (/dev/snd/seq)."
  echo "      Start a JACK server (for example: jackd -d alsa, or qjackctl) or load the ALSA"
  echo "      sequencer (sudo modprobe snd-seq), then start Torvane again. It opens without MIDI meanwhile."
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Torvane needs a desktop session (or an X server such as Xvfb)." >&2
  exit 1
fi
exec "$build/app/shell/Torvane" "$@"
