#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds Torvane and its tests, and runs every test:
# the main build, a sanitizer build of the JUCE-free libraries (ASan+UBSan), a ThreadSanitizer
# build of the concurrent parts, and each benchmark once, briefly.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${TORVANE_JOBS:-$(nproc)}

# shellcheck source=tools/install-deps.sh
source tools/install-deps.sh
torvane_install_deps

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/torvane-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Object files do not depend on the folder the build runs in, so a clone elsewhere (CI's) reuses them.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# ctest in a build folder, then how many tests it skipped and why: a test skips only when something
# it names is not available, and under CI (CI=true) none may (tools/ctest-skips.py).
run_tests() { # dir, ctest args...
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure --output-junit "$root/$dir/ctest.xml" "$@")
  tools/ctest-skips.py "$dir/ctest.xml"
}

echo "== main build"
configure build
cmake --build build -j "$jobs"
echo "== main tests"
run_tests build -j "$jobs" --timeout 300

echo "== sanitizer build (address, undefined)"
configure build-asan -DTORVANE_WITH_JUCE=OFF -DTORVANE_BUILD_BENCHMARKS=OFF -DTORVANE_SANITIZE=address,undefined
cmake --build build-asan -j "$jobs" --target torvane_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan -j "$jobs" -L unit --timeout 600

echo "== thread-sanitizer build"
configure build-tsan -DTORVANE_WITH_JUCE=OFF -DTORVANE_BUILD_BENCHMARKS=OFF -DTORVANE_SANITIZE=thread
cmake --build build-tsan -j "$jobs" --target torvane_tsan_tests
TSAN_OPTIONS=halt_on_error=1 run_tests build-tsan -j "$jobs" -L tsan --timeout 600 --no-tests=ignore

echo "== benchmarks (one brief run each; times are not judged here, their own checks are)"
# A benchmark whose check fails (state.SkipWithError) still exits 0: its JSON output tells.
bench_out=$(mktemp -d)
failed_benchmarks=0
while read -r bench; do
  [ -n "$bench" ] || continue
  name=$(basename "$bench")
  "$bench" --benchmark_min_time=0.01 --benchmark_out="$bench_out/$name.json" --benchmark_out_format=json >/dev/null
  if tools/benchmark-errors.py "$name" "$bench_out/$name.json"; then
    echo "ran $name"
  else
    failed_benchmarks=$((failed_benchmarks + 1))
  fi
done < build/benchmarks.txt
rm -rf "$bench_out"
[ "$failed_benchmarks" -eq 0 ] || { echo "tools/test.sh: benchmarks that failed their own checks: $failed_benchmarks"; exit 1; }

# A measurement judges nothing, and none may hold the run: each gets five minutes (a brief run takes
# one or two) and is then stopped, saying what it was waiting for.
measure_briefly() { timeout --kill-after=20 300 "$@"; }

echo "== plugin CPU beside a MIDI pass-through (brief; not judged here)"
measure_briefly tools/measure-plugin.sh 1 build || echo "the plugin measurement did not complete (not judged)"
echo "== engine measurement without a window (brief, not judged)"
measure_briefly tools/measure-engine.sh 2 build || echo "the engine measurement did not complete (not judged)"
echo "== plugin editors open beside no editor (brief; not judged here)"
measure_briefly tools/measure-editor.sh 1 build || echo "the editor measurement did not complete (not judged)"
echo "== application measurement (brief, not judged)"
measure_briefly tools/measure-app.sh 6 build || echo "the application measurement did not complete (not judged)"

echo "tools/test.sh: all passed"
