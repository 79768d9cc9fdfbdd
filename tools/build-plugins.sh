#!/usr/bin/env bash
# Builds the three plugins (Torvane x16, x8 and x1, as LV2 and VST3) in Release and installs them:
# for this user into ~/.lv2 and ~/.vst3 (created when missing), or with --prefix DIR into
# DIR/lib/lv2 and DIR/lib/vst3 (e.g. --prefix /usr/local, as root). On a fresh Debian 12 machine it
# first installs the packages the build needs.
#
#   tools/build-plugins.sh [--prefix DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

prefix=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=${2:?"--prefix needs a folder"}; shift 2 ;;
    --prefix=*) prefix=${1#--prefix=}; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
done

# shellcheck source=tools/install-deps.sh
source tools/install-deps.sh
torvane_install_deps build

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/torvane-ccache}
build="$root/build-plugins"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for plugin in Torvane_x16 Torvane_x8 Torvane_x1; do targets+=("${plugin}_LV2" "${plugin}_VST3"); done
cmake --build "$build" -j "${TORVANE_JOBS:-$(nproc)}" --target "${targets[@]}"

tools/install-plugins.sh "$build" ${prefix:+--prefix "$prefix"}
