#!/usr/bin/env bash
# Installs the plugins of a configured and built build folder: for this user into ~/.lv2 and
# ~/.vst3 (created when missing), or with --prefix DIR into DIR/lib/lv2 and DIR/lib/vst3. Prints
# where they went. tools/build-plugins.sh builds them and calls this.
#
#   tools/install-plugins.sh <build folder> [--prefix DIR]
set -euo pipefail

build=${1:?"usage: tools/install-plugins.sh <build folder> [--prefix DIR]"}
shift
prefix=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=${2:?"--prefix needs a folder"}; shift 2 ;;
    --prefix=*) prefix=${1#--prefix=}; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

if [ -n "$prefix" ]; then
  cmake --install "$build" --component plugins --prefix "$prefix" --strip >/dev/null
  lv2_folder="$prefix/lib/lv2"
  vst3_folder="$prefix/lib/vst3"
else
  # A user install: the bundles go straight into the folders hosts search in the home folder.
  staging=$(mktemp -d)
  trap 'rm -rf "$staging"' EXIT
  cmake --install "$build" --component plugins --prefix "$staging" --strip >/dev/null
  lv2_folder="$HOME/.lv2"
  vst3_folder="$HOME/.vst3"
  mkdir -p "$lv2_folder" "$vst3_folder"
  for bundle in "$staging"/lib/lv2/*.lv2 "$staging"/lib/vst3/*.vst3; do
    destination=$([ "${bundle##*.}" = lv2 ] && echo "$lv2_folder" || echo "$vst3_folder")
    rm -rf "${destination:?}/$(basename "$bundle")"
    cp -r "$bundle" "$destination/"
  done
fi

echo "Installed:"
for bundle in "$lv2_folder"/Torvane*.lv2 "$vst3_folder"/Torvane*.vst3; do echo "  $bundle"; done
echo "Hosts that were running may need to rescan their plugins to find them."
