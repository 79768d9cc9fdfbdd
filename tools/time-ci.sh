#!/usr/bin/env bash
# Times .ci/run's phases as a newcomer's machine meets them: a fresh clone of one commit, built with a
# compiler cache of its own (empty unless given) and pinned to a few CPUs (by default the first two
# this process may use).
# The packages must already be installed (.ci/run would otherwise time apt too).
#
#   tools/time-ci.sh [--cores 2,3] [--cache DIR] [--out DIR] [COMMIT]
#
# COMMIT defaults to HEAD of this repository. Without --cache the run gets a new, empty cache in its
# output folder; pass that folder's cache to a second run to time it warm. The output folder (a new
# temporary one by default) keeps the run's whole log, its timestamped phase markers and the summary.
# Phases are read from the "== " lines .ci/run prints; the time before the first one is "set-up".
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

# The first two CPUs of those this process may run on, as taskset's list ("0,1").
first_two_cpus() {
  local allowed ranges range from to cpu
  local cpus=()
  allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  IFS=, read -ra ranges <<<"$allowed"
  for range in "${ranges[@]}"; do
    from=${range%-*}
    to=${range#*-}
    for ((cpu = from; cpu <= to && ${#cpus[@]} < 2; cpu++)); do cpus+=("$cpu"); done
  done
  (IFS=,; echo "${cpus[*]}")
}

cores=$(first_two_cpus)
cache=""
out=""
while [ $# -gt 0 ]; do
  case $1 in
    --cores) cores=$2; shift 2 ;;
    --cache) cache=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
out=${out:-$(mktemp -d /tmp/time-ci.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -z "$cache" ]; then
  cache=$out/ccache
  rm -rf "$cache"
fi
mkdir -p "$cache"
clone=$out/clone
rm -rf "$clone"
git clone --quiet --no-hardlinks "$repo" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"

echo "commit $commit, cores $cores, cache $cache ($(du -sh "$cache" | cut -f1)), output $out"
markers=$out/markers.txt
: >"$markers"
start=$EPOCHREALTIME
# Every line of the run goes to the log; each phase marker is also noted with its time since the start.
set +e
(
  cd "$clone"
  export CCACHE_DIR=$cache CCACHE_BASEDIR=$clone
  exec taskset -c "$cores" bash .ci/run
) 2>&1 | while IFS= read -r line; do
  printf '%s\n' "$line" >>"$out/run.log"
  if [[ $line == "== "* ]]; then
    printf '%.1f\t%s\n' "$(bc <<<"$EPOCHREALTIME - $start")" "${line#== }" | tee -a "$markers"
  fi
done
status=${PIPESTATUS[0]}
set -e
end=$(bc <<<"$EPOCHREALTIME - $start")

# Sums the marker spans into .ci/run's phases: main build, main tests, the two sanitizer builds with
# their tests, the benchmarks and every measurement after them.
phase_of() {
  case $1 in
    "main build"*) echo "main build" ;;
    "main tests"*) echo "main tests" ;;
    "sanitizer build"*) echo "asan+ubsan build and tests" ;;
    "thread-sanitizer"*) echo "tsan build and tests" ;;
    "benchmarks"*) echo "benchmarks" ;;
    *) echo "measurements" ;;
  esac
}
{
  echo "phase	seconds	minutes"
  previous=0
  name="set-up"
  declare -A total=()
  order=("set-up")
  while IFS=$'\t' read -r at marker; do
    total[$name]=$(bc <<<"${total[$name]:-0} + $at - $previous")
    previous=$at
    name=$(phase_of "$marker")
    [[ " ${order[*]} " == *" $name "* ]] || order+=("$name")
  done <"$markers"
  total[$name]=$(bc <<<"${total[$name]:-0} + $end - $previous")
  for name in "${order[@]}"; do
    printf '%s\t%.0f\t%.1f\n' "$name" "${total[$name]}" "$(bc -l <<<"${total[$name]} / 60")"
  done
  printf 'whole run\t%.0f\t%.1f\n' "$end" "$(bc -l <<<"$end / 60")"
  echo "exit status	$status"
} | tee "$out/summary.tsv" | column -t -s $'\t'
exit "$status"
