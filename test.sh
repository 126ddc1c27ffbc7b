#!/usr/bin/env bash
# Installs what is missing, builds every test with the sanitizers and runs them;
# ends with the time the build and the tests took.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD="$ROOT/build/test"

"$ROOT/scripts/install-deps.sh"

# Sets the variable named $1 to the wall and processor seconds of what ran
# since the last mark.
wall0=$SECONDS cpu0=0
mark() {
  local cpu
  { times; } >"$BUILD/.times"
  cpu=$(awk 'NR == 2 { split($0, f, /[ms ]+/); printf "%d", f[1] * 60 + f[2] + f[3] * 60 + f[4] }' \
    "$BUILD/.times")
  printf -v "$1" '%ss (processor %ss)' "$((SECONDS - wall0))" "$((cpu - cpu0))"
  wall0=$SECONDS cpu0=$cpu
}
# The machine's load at the start, since a timing taken beside other work
# overstates.
load0=$(cut -d' ' -f1 /proc/loadavg)
# Test binaries the launcher ran again after the leak checker's own crash.
export VZ_RERUN_LOG="$BUILD/reruns.log"
summary() {
  if [ -s "$VZ_RERUN_LOG" ]; then
    echo "== ran again after the leak checker crashed at a passing exit:"
    sed 's/^/   /' "$VZ_RERUN_LOG"
  fi
  echo "== build ${build_time:-not finished}, tests ${test_time:-not run}, on $(nproc) cores" \
    "(load $load0 at the start, $(cut -d' ' -f1 /proc/loadavg) at the end)"
}
trap summary EXIT

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_SANITIZE=ON \
  -DVZ_BENCH=ON >/dev/null
cmake --build "$BUILD"
mark build_time

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD"
rm -f "$VZ_RERUN_LOG"
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
mark test_time
exit $status
