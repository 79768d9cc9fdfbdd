#!/usr/bin/env bash
# Validates every turtle file of an LV2 bundle with lv2_validate against the installed LV2
# vocabularies; fails on any error or warning, and on any file of the bundle left unchecked.
# lv2_validate splits its arguments at spaces ("Torvane x8.lv2" is read as two missing files, each
# skipped, and then "Found 0 errors"), so it checks a copy of the bundle at a path without spaces.
#   ValidateLV2Bundle.sh <the .lv2 folder> <lv2_validate>
set -euo pipefail
bundle=$1
lv2_validate=$2

fail() { echo "FAIL: $* ($bundle)" >&2; exit 1; }

work=$(mktemp -d /tmp/torvane-lv2-validate.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -R "$bundle" "$work/bundle.lv2"
files=("$work"/bundle.lv2/*.ttl)
[ -e "${files[0]}" ] || fail "no turtle files"

status=0
report=$("$lv2_validate" "${files[@]}" 2>&1) || status=$?
echo "$report"
# lv2_validate lists a vocabulary file that some LV2 versions do not install; nothing else may be skipped.
skipped=$(grep '^Skipping file' <<<"$report" | grep -v '^Skipping file /usr/lib/lv2/' || true)
[ -z "$skipped" ] || fail "lv2_validate left files unchecked: $skipped"
errors=$(grep -i 'error\|warning' <<<"$report" | grep -v '^Found 0 errors' || true)
[ -z "$errors" ] || fail "lv2_validate found errors"
grep -q '^Found 0 errors' <<<"$report" || fail "lv2_validate gave no count of errors"
[ "$status" -eq 0 ] || fail "lv2_validate exited with status $status"
echo "ok: ${#files[@]} files of $(basename "$bundle") validated"
